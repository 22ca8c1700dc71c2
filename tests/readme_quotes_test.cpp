// The README and the pages under docs/ quote the program's own words, and must not drift from
// them again. Every such page is read at each run: README.md and each docs/*.md. The rule for
// finding the quotes: every text between two straight double quotes ("…") in a page that holds a
// Cyrillic letter, outside code spans (`…`), is a quote of the program; a line break inside it,
// and the indentation after it, read as one space. Each such quote must be, exactly, a text the
// core gives (a cell's, a header's, a plant's season, today's mark, a caption, a name, a
// paragraph of the information text, written or spoken, for any plant chosen or none and any
// half-month as today), one whole sentence of such a text, or one plant as an item of a list.
// Bulgarian words that are not the program's go in Bulgarian quotes („…“), which this leaves
// alone.
#include "calendar/dates.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/information_text.hpp"
#include "calendar/overview.hpp"
#include "calendar/part_words.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cyrillic letters are U+0400 to U+04FF, whose UTF-8 lead bytes are 0xD0 to 0xD3.
bool holdsCyrillic(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD0 && byte <= 0xD3;
    });
}

std::vector<std::string> quotesOf(const std::string &markdown)
{
    const std::string prose = std::regex_replace(markdown, std::regex("`[^`]*`"), " ");
    const std::regex quote("\"([^\"]*)\"");
    const std::regex lineBreak("[ \t]*\n[ \t]*");
    std::vector<std::string> quotes;
    for (auto it = std::sregex_iterator(prose.begin(), prose.end(), quote); it != std::sregex_iterator(); ++it) {
        const std::string text = std::regex_replace((*it)[1].str(), lineBreak, " ");
        if (holdsCyrillic(text))
            quotes.push_back(text);
    }
    return quotes;
}

// Everything the core says in one form, and what it says alike in both, whole, and each
// sentence of it on its own.
std::set<std::string> programTexts(const pollen::Form &form)
{
    std::set<std::string> texts;
    for (int today = -1; today < pollen::periodCount; ++today) {
        for (int row = -1; row < pollen::plantCount; ++row)
            for (int period = 0; period < pollen::periodCount; ++period)
                texts.insert(pollen::cellWords(period, row, period == today, form));
        for (int row = 0; row < pollen::plantCount; ++row)
            texts.insert(pollen::plantSeasonText(row, today, form));
    }
    for (int period = 0; period < pollen::periodCount; ++period) {
        texts.insert(pollen::periodPlantsText(period, form));
        texts.insert(pollen::periodDates(period, form));
    }
    for (int row = 0; row < pollen::plantCount; ++row)
        texts.insert(pollen::listItem(pollen::plantName(row), form));
    for (const int year : {2027, 2028})
        for (int month = 1; month <= pollen::monthCount; ++month)
            for (int day = 1; day <= pollen::daysInMonth(year, month); ++day)
                texts.insert(pollen::todayWords({year, month, day}, form));
    for (int period = 0; period < pollen::periodCount; ++period)
        texts.insert(pollen::periodHalfName(period));
    for (int month = 0; month < pollen::monthCount; ++month) {
        texts.insert(pollen::monthName(month));
        texts.insert(pollen::monthHeaderWords(month).tooltip);
    }
    for (int level = 0; level <= pollen::strongActivity; ++level)
        texts.insert(pollen::levelWord(level));
    for (int row = 0; row < pollen::plantCount; ++row)
        texts.emplace(pollen::plantName(row));
    for (const pollen::layout::LabelRow &label : pollen::layout::labelRows)
        texts.emplace(label.text);
    for (const std::string_view text :
         {pollen::layout::windowCaption, pollen::plantListName, pollen::informationTextName, pollen::pageDescription,
          pollen::shortAppName, pollen::programName})
        texts.emplace(text);
    for (const std::string_view paragraph : pollen::informationParagraphs)
        texts.emplace(paragraph);
    // The calendar files' words, the page's link and the desktop's menu item.
    for (int row = 0; row < pollen::plantCount; ++row) {
        texts.insert(pollen::addToCalendarName(row));
        for (const pollen::CalendarEvent &event : pollen::plantEvents(row, 2027)) {
            texts.insert(event.summary);
            texts.insert(event.reminder);
        }
    }
    for (const std::string_view text : {pollen::addToCalendarLink, pollen::addToCalendarAction, pollen::myPlantsTitle})
        texts.emplace(text);
    // The overview's captions, and its cells' words for any plant, and for my plants of birch and
    // grasses, the set the README's example has.
    for (const std::string_view text :
         {pollen::overviewTitle, pollen::calendarViewTitle, pollen::myPlantsName, pollen::onlyMyPlantsCaption,
          pollen::clearMyPlantsCaption, pollen::myPlantsCalendarCaption, pollen::chooseMyPlantsHint})
        texts.emplace(text);
    const auto mine = static_cast<pollen::PlantSet>(pollen::plantBit(1) | pollen::plantBit(4));
    for (int period = 0; period < pollen::periodCount; ++period)
        for (const bool today : {false, true}) {
            for (int row = 0; row < pollen::plantCount; ++row)
                texts.insert(pollen::overviewCellWords(period, row, today, form));
            texts.insert(pollen::myPlantsCellWords(period, mine, today, form));
        }
    for (const std::string_view text : {pollen::keepMyPlantsCaption, pollen::printCaption, pollen::printAction,
                                        pollen::undoCaption, pollen::print::halvesExplained,
                                        pollen::print::myPlantsExplained})
        texts.emplace(text);
    for (const pollen::OverviewAddress shown : {pollen::OverviewAddress{}, pollen::OverviewAddress{mine, true}}) {
        texts.insert(pollen::print::pageTitle(shown));
        texts.insert(pollen::print::printName(shown));
    }
    for (int row = 0; row < pollen::plantCount; ++row) {
        texts.insert(pollen::print::plantPageTitle(row));
        texts.insert(pollen::print::plantPrintName(row));
    }
    const pollen::OverviewRow mineRow{-1, pollen::myPlantsName, pollen::strongestLevels(mine)};
    for (int period = 0; period < pollen::periodCount; ++period) {
        const pollen::PartWords words = pollen::overviewRowWords(mineRow, mine, period);
        texts.insert(form.daysAsOrdinals ? words.description : words.tooltip);
    }

    std::set<std::string> sentences;
    for (const std::string &text : texts)
        for (std::size_t start = 0, end = 0; start < text.size(); start = end + 2) {
            end = text.find(". ", start);
            if (end == std::string::npos) {
                if (start > 0)
                    sentences.insert(text.substr(start));
                break;
            }
            sentences.insert(text.substr(start, end + 1 - start));
        }
    texts.merge(sentences);
    texts.erase(std::string());
    return texts;
}

std::set<std::string> programTexts()
{
    std::set<std::string> texts = programTexts(pollen::written);
    texts.merge(programTexts(pollen::spoken));
    return texts;
}

std::vector<std::string> wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// How many words must change, come or go to turn one text into the other.
std::size_t distance(const std::vector<std::string> &a, const std::vector<std::string> &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// For a quote that has drifted, what the program says that is most like it, word by word.
std::string nearest(const std::string &quote, const std::set<std::string> &texts)
{
    const std::vector<std::string> wanted = wordsOf(quote);
    std::string best;
    std::size_t bestDistance = std::string::npos;
    for (const std::string &text : texts) {
        const std::vector<std::string> candidate = wordsOf(text);
        if (std::max(candidate.size(), wanted.size()) - std::min(candidate.size(), wanted.size()) >= bestDistance)
            continue;
        if (const std::size_t d = distance(wanted, candidate); d < bestDistance) {
            bestDistance = d;
            best = text;
        }
    }
    return best;
}

// The rule itself, on made-up Markdown, so that a quote it ought to find cannot slip past.
struct Found {
    const char *markdown;
    std::vector<std::string> quotes;
};

void PrintTo(const Found &f, std::ostream *os) { *os << f.markdown; }

class ReadmeQuoteRule : public ::testing::TestWithParam<Found> {};

TEST_P(ReadmeQuoteRule, FindsTheQuotes)
{
    EXPECT_EQ(quotesOf(GetParam().markdown), GetParam().quotes);
}

INSTANTIATE_TEST_SUITE_P(
    Markdown, ReadmeQuoteRule,
    ::testing::Values(Found{"hears \"Дъб\" first", {"Дъб"}},
                      Found{"across \"от\n  шестнадесети до\n тридесети април\" lines", {"от шестнадесети до тридесети април"}},
                      Found{"two: \"Дъб\" and \"Липа\".", {"Дъб", "Липа"}},
                      // no Cyrillic: not the program's words
                      Found{"the page is \"bg\", says \"test test-repeat\"", {}},
                      // Bulgarian quotes are the README's own
                      Found{"„Щир, лобода“ written", {}},
                      // a straight quote in a code span is code
                      Found{"`lang=\"bg\"` and \"Полени\"", {"Полени"}},
                      Found{"`a=\"` then \"Дъб\"", {"Дъб"}}));

// The program says each of the examples the rule is tried with, and not their drifted forms.
struct Said {
    const char *text;
    bool said;
};

void PrintTo(const Said &s, std::ostream *os) { *os << s.text; }

class ProgramTexts : public ::testing::TestWithParam<Said> {};

TEST_P(ProgramTexts, HoldWhatTheCoreSays)
{
    static const std::set<std::string> texts = programTexts();
    EXPECT_EQ(texts.contains(GetParam().text), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ProgramTexts,
    ::testing::Values(Said{"Дъб", true}, Said{"Щир лобода", true}, Said{"„Щир, лобода“", true},
                      Said{"Биология - календар за полени", true}, Said{"Календар за полени", true},
                      Said{"Полени", true}, Said{"Април", true},
                      // a sentence of a header's spoken text
                      Said{"Силна активност при Брезови и Ясен.", true},
                      // what the core said before days were ordinals
                      Said{"от 16 до 30 април, днес, Дъб, силно", false},
                      Said{"Сезон от 1 април до 15 юни, пик от 16 април до 15 май, днес силно.", false},
                      // part of a sentence is not a sentence
                      Said{"пик от шестнадесети април до петнадесети май", false}, Said{"", false}));

// README.md and every Markdown page under docs/, relative to the sources, in a stable order, so
// that a page added later is checked without a line here.
std::vector<std::filesystem::path> pages()
{
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(POLLEN_SOURCE_DIR) / "docs"))
        if (entry.is_regular_file() && entry.path().extension() == ".md")
            found.push_back(std::filesystem::path("docs") / entry.path().filename());
    std::sort(found.begin(), found.end());
    found.insert(found.begin(), "README.md");
    return found;
}

TEST(Readme, QuotesOnlyWhatTheProgramSays)
{
    const std::set<std::string> written = programTexts(pollen::written);
    const std::set<std::string> spoken = programTexts(pollen::spoken);
    std::size_t quoted = 0;
    for (const std::filesystem::path &page : pages()) {
        const std::string text = readFile(std::filesystem::path(POLLEN_SOURCE_DIR) / page);
        ASSERT_FALSE(text.empty()) << "cannot read " << page.string();
        const std::vector<std::string> quotes = quotesOf(text);
        quoted += quotes.size();
        for (const std::string &quote : quotes)
            EXPECT_TRUE(written.contains(quote) || spoken.contains(quote))
                << page.string() << " quotes \"" << quote << "\", which the program does not say; the nearest it"
                << " writes is \"" << nearest(quote, written) << "\", the nearest it speaks \""
                << nearest(quote, spoken) << "\"";
    }
    EXPECT_NE(quoted, 0U) << "no page quotes anything of the program: has the rule changed?";
}

} // namespace
