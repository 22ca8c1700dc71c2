// Seasons, peaks and the plants of each half-month from the table, and every text the
// calendar composes held against every plant, every half-month and every day.
#include "calendar/dates.hpp"
#include "calendar/seasons.hpp"
#include "calendar/words.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using pollen::Levels;
using pollen::Span;
using pollen::testing::writtenCalendar;
using pollen::testing::writtenLevel;

// A made-up row from a string of 24 digits.
Levels row(const std::string &digits)
{
    Levels levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = digits.at(i) - '0';
    return levels;
}

TEST(Season, ARowWithAGapHasTwoSpans)
{
    const Levels gap = row("000011000022300000000000");
    EXPECT_EQ(pollen::seasonSpans(gap), (std::vector<Span>{{4, 5}, {10, 12}}));
    EXPECT_EQ(pollen::strongestSpans(gap), (std::vector<Span>{{12, 12}}));
    EXPECT_EQ(pollen::seasonText("Проба", gap, 5, pollen::written),
              "Проба: сезон 1–31\u00A0март, 1\u00A0юни\u00A0– 15\u00A0юли, пик 1–15\u00A0юли; днес: слабо");
    EXPECT_EQ(pollen::seasonText("Проба", gap, 5, pollen::spoken),
              "Сезон през целия март и от първи юни до петнадесети юли, пик от първи до петнадесети юли, днес слаба "
              "активност.");
}

TEST(Season, TwoPeaksAreBothNamed)
{
    const Levels twice = row("330000000000000000000033");
    EXPECT_EQ(pollen::strongestSpans(twice), (std::vector<Span>{{0, 1}, {22, 23}}));
    EXPECT_EQ(pollen::seasonText("Проба", twice, -1, pollen::spoken),
              "Сезон през целия януари и през целия декември, пик през целия януари и през целия декември.");
}

TEST(Season, ARowNeverActive)
{
    const Levels never = row("000000000000000000000000");
    EXPECT_TRUE(pollen::seasonSpans(never).empty());
    EXPECT_TRUE(pollen::strongestSpans(never).empty());
    EXPECT_EQ(pollen::seasonText("Проба", never, 0, pollen::written),
              "Проба: без активност през годината; днес: няма активност");
}

TEST(Season, LevelsOutsideTheLegendAreNoActivity)
{
    const Levels odd = row("040000000000000000000000");
    EXPECT_TRUE(pollen::seasonSpans(odd).empty());
    EXPECT_EQ(pollen::seasonText("Проба", odd, 1, pollen::spoken), "Без активност през годината, днес няма активност.");
}

// Each plant of the table as its tooltip and its description tell it, on a given day.
struct PlantSeason {
    int row;
    int today;
    std::string written;
    std::string spoken;
};

void PrintTo(const PlantSeason &p, std::ostream *os) { *os << "row " << p.row << ", today " << p.today; }

class PlantSeasonText : public ::testing::TestWithParam<PlantSeason> {};

TEST_P(PlantSeasonText, WrittenAndSpoken)
{
    const PlantSeason &p = GetParam();
    EXPECT_EQ(pollen::plantSeasonText(p.row, p.today, pollen::written), p.written);
    EXPECT_EQ(pollen::plantSeasonText(p.row, p.today, pollen::spoken), p.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantSeasonText,
    ::testing::Values(
        PlantSeason{0, 7, "Амброзия: сезон 16\u00A0юли\u00A0– 30\u00A0ноември, пик 16\u00A0август\u00A0– 15\u00A0септември; днес: няма активност",
                    "Сезон от шестнадесети юли до тридесети ноември, пик от шестнадесети август до петнадесети "
                    "септември, днес няма активност."},
        PlantSeason{1, 7, "Брезови: сезон 16\u00A0февруари\u00A0– 30\u00A0юни, пик 1–30\u00A0април; днес: силно",
                    "Сезон от шестнадесети февруари до тридесети юни, пик през целия април, днес силна активност."},
        PlantSeason{2, 7, "Дъб: сезон 1\u00A0април\u00A0– 15\u00A0юни, пик 16\u00A0април\u00A0– 15\u00A0май; днес: силно",
                    "Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес "
                    "силна активност."},
        PlantSeason{2, 6, "Дъб: сезон 1\u00A0април\u00A0– 15\u00A0юни, пик 16\u00A0април\u00A0– 15\u00A0май; днес: умерено",
                    "Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май, днес "
                    "умерена активност."},
        PlantSeason{4, 12, "Житни: сезон 16\u00A0април\u00A0– 30\u00A0ноември, пик 1\u00A0май\u00A0– 30\u00A0юни; днес: слабо",
                    "Сезон от шестнадесети април до тридесети ноември, пик от първи май до тридесети юни, днес слаба "
                    "активност."},
        PlantSeason{6, 0, "Липа: сезон 16\u00A0май\u00A0– 31\u00A0юли, пик 1–15\u00A0юни; днес: няма активност",
                    "Сезон от шестнадесети май до тридесет и първи юли, пик от първи до петнадесети юни, днес няма "
                    "активност."},
        // the plant's own name, whole, before its season
        PlantSeason{8, 16, "Щир, лобода: сезон 16\u00A0май\u00A0– 15\u00A0октомври, пик 1\u00A0август\u00A0– 15\u00A0септември; днес: силно",
                    "Сезон от шестнадесети май до петнадесети октомври, пик от първи август до петнадесети "
                    "септември, днес силна активност."},
        PlantSeason{9, 0, "Ясен: сезон 16\u00A0март\u00A0– 30\u00A0април, пик 1–15\u00A0април; днес: няма активност",
                    "Сезон от шестнадесети март до тридесети април, пик от първи до петнадесети април, днес няма "
                    "активност."},
        PlantSeason{9, -1, "Ясен: сезон 16\u00A0март\u00A0– 30\u00A0април, пик 1–15\u00A0април",
                    "Сезон от шестнадесети март до тридесети април, пик от първи до петнадесети април."},
        PlantSeason{10, 0, "", ""}, PlantSeason{-1, 0, "", ""}));

// Each header of the table.
struct Header {
    int period;
    std::string written;
    std::string spoken;
};

void PrintTo(const Header &h, std::ostream *os) { *os << "period " << h.period; }

class PeriodPlantsText : public ::testing::TestWithParam<Header> {};

TEST_P(PeriodPlantsText, WrittenAndSpoken)
{
    EXPECT_EQ(pollen::periodPlantsText(GetParam().period, pollen::written), GetParam().written);
    EXPECT_EQ(pollen::periodPlantsText(GetParam().period, pollen::spoken), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PeriodPlantsText,
    ::testing::Values(
        Header{9,
               "16–31\u00A0май: силно\u00A0– Житни; умерено\u00A0– Копривови, Липа, „Щир, лобода“; слабо\u00A0– Брезови, Дъб, Живовляк",
               "От шестнадесети до тридесет и първи май. Силна активност при Житни. Умерена активност при "
               "Копривови, Липа и Щир лобода. Слаба активност при Брезови, Дъб и Живовляк."},
        Header{6, "1–15\u00A0април: силно\u00A0– Брезови, Ясен; умерено\u00A0– Дъб",
               "От първи до петнадесети април. Силна активност при Брезови и Ясен. Умерена активност при Дъб."},
        Header{3, "16–28/29\u00A0февруари: слабо\u00A0– Брезови",
               "От шестнадесети февруари до края на месеца. Слаба активност при Брезови."},
        Header{0, "1–15\u00A0януари: няма активни растения", "От първи до петнадесети януари. Няма активни растения."},
        Header{24, "", ""}, Header{-1, "", ""}));

// ---- Every text the calendar composes ------------------------------------------------

struct Composed {
    std::string what;
    std::string text;
};

// Every text of every form: the cells of every plant (and of none) on every half-month as
// today, the headers, the seasons and today's mark on every day of a leap year.
std::vector<Composed> everyText(const pollen::Form &form)
{
    std::vector<Composed> all;
    for (int today = -1; today < pollen::periodCount; ++today) {
        for (int r = -1; r < pollen::plantCount; ++r)
            for (int period = 0; period < pollen::periodCount; ++period)
                all.push_back({"cell " + std::to_string(period) + " row " + std::to_string(r),
                               pollen::cellWords(period, r, period == today, form)});
        for (int r = 0; r < pollen::plantCount; ++r)
            all.push_back({"season of row " + std::to_string(r), pollen::plantSeasonText(r, today, form)});
    }
    for (int period = 0; period < pollen::periodCount; ++period)
        all.push_back({"header " + std::to_string(period), pollen::periodPlantsText(period, form)});
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= pollen::daysInMonth(2028, month); ++day)
            all.push_back({"today " + std::to_string(month) + "-" + std::to_string(day),
                           pollen::todayWords({2028, month, day}, form)});
    return all;
}

// A voice reads letters, digits, spaces, commas and full stops as they are; every other mark
// it names aloud. A no-break space, which only the eye needs, is no plain space either.
// Cyrillic letters are U+0400 to U+04FF, two bytes from 0xD0 to 0xD3.
std::string firstSymbol(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == ',' || c == '.';
        if (plain)
            continue;
        if (c >= 0xD0 && c <= 0xD3 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            ++i;
            continue;
        }
        return std::string(text.substr(i, c < 0x80 ? 1 : (c >= 0xE0 ? 3 : 2)));
    }
    return {};
}

TEST(EveryText, SpokenFormsHoldNoSymbol)
{
    EXPECT_EQ(firstSymbol("От 16 до 31 май. Силна активност при Щир лобода, Ясен."), "");
    for (const char *symbol : {"-", "–", "(", ")", "„", "“", ":", "/", ";", "\u00A0"})
        EXPECT_EQ(firstSymbol(std::string("пик ") + symbol + " юни"), symbol) << "the check misses " << symbol;
    const std::vector<Composed> all = everyText(pollen::spoken);
    ASSERT_GT(all.size(), 6000U);
    for (const Composed &c : all) {
        EXPECT_FALSE(c.text.empty()) << c.what;
        EXPECT_EQ(firstSymbol(c.text), "") << c.what << ": " << c.text;
    }
}

// A written text keeps a day on the line of its month and a spaced dash on the line of what it
// follows: no line may break at a space before a month's name after a day, or before a dash.
TEST(EveryText, WrittenFormsBreakNoLineInADate)
{
    std::string months;
    for (const std::string_view month : pollen::monthNames)
        months += (months.empty() ? "" : "|") + std::string(month);
    const std::regex breakable("[0-9/] (?:" + months + ")| –");
    EXPECT_TRUE(std::regex_search("сезон 16 май, пик 1–15 юни", breakable)) << "the check misses a day";
    EXPECT_TRUE(std::regex_search("16\u00A0май – 31\u00A0юли", breakable)) << "the check misses a dash";
    const std::vector<Composed> all = everyText(pollen::written);
    ASSERT_GT(all.size(), 6000U);
    for (const Composed &c : all) {
        EXPECT_FALSE(std::regex_search(c.text, breakable)) << c.what << ": " << c.text;
        // Each names a date, and so holds the mark that keeps it whole.
        EXPECT_NE(c.text.find(pollen::noBreakSpace), std::string::npos) << c.what << ": " << c.text;
    }
}

// Level words stand in lower case inside a phrase: a capital letter only begins a sentence
// or a plant's name.
TEST(EveryText, LevelWordsInLowerCase)
{
    for (const pollen::Form *form : {&pollen::written, &pollen::spoken})
        for (const Composed &c : everyText(*form))
            for (const std::string_view capital : {" Слабо", " Умерено", " Силно", " Слаба активност",
                                                   " Умерена активност", " Силна активност", " Няма активност"})
                for (auto at = c.text.find(capital); at != std::string::npos; at = c.text.find(capital, at + 1)) {
                    EXPECT_TRUE(at > 0 && c.text[at - 1] == '.')
                        << c.what << ": a capital inside a phrase: " << c.text;
                }
}

// The same words follow every plant's name: nothing agrees with a name's gender or number,
// so nothing can disagree with it. The words after the name are those of any other plant
// with the same levels, and none is an adjective that would have to agree.
TEST(EveryText, AgreesWithEveryPlantName)
{
    const Levels levels = pollen::plantLevels(2);
    for (int today = -1; today < pollen::periodCount; ++today) {
        const std::string oak = pollen::seasonText("Дъб", levels, today, pollen::written);
        for (int r = 0; r < pollen::plantCount; ++r) {
            const std::string name(pollen::plantName(r));
            const std::string other = pollen::seasonText(name, levels, today, pollen::written);
            EXPECT_EQ(other.substr(name.size()), oak.substr(std::string_view("Дъб").size())) << name;
            EXPECT_EQ(pollen::seasonText(name, levels, today, pollen::spoken),
                      pollen::seasonText("Дъб", levels, today, pollen::spoken))
                << name;
        }
    }
    // A level's adjective may stand only with "активност", which it agrees with.
    const std::vector<std::string> agreeing{"активен", "активна", "активно ", "цъфти", "цъфтят", "най-", "силен",
                                            "силна", "слаб ", "слаба", "умерен ", "умерена"};
    const auto withoutActivity = [](std::string text) {
        for (const std::string_view level : {"слаба активност", "умерена активност", "силна активност",
                                             "Слаба активност", "Умерена активност", "Силна активност"})
            for (auto at = text.find(level); at != std::string::npos; at = text.find(level))
                text.erase(at, level.size());
        return text;
    };
    for (const pollen::Form *form : {&pollen::written, &pollen::spoken})
        for (const Composed &c : everyText(*form))
            for (const std::string &word : agreeing)
                EXPECT_EQ(withoutActivity(c.text).find(word), std::string::npos) << c.what << ": " << c.text;
}

// Every cell says what its colour says: the plant's name and its level from the written
// calendar; today's word, when it is today's, right after the dates.
TEST(EveryText, EveryCellOfEveryPlantSaysItsLevel)
{
    const char *const words[] = {"няма активност", "слабо", "умерено", "силно"};
    for (int r = 0; r < pollen::plantCount; ++r)
        for (int period = 0; period < pollen::periodCount; ++period) {
            const std::string name = writtenCalendar()[static_cast<std::size_t>(r)].name;
            const std::string level = words[writtenLevel(r, period)];
            const std::string dates = pollen::periodDates(period, pollen::written);
            EXPECT_EQ(pollen::cellWords(period, r, false, pollen::written), dates + ": " + name + "\u00A0– " + level);
            EXPECT_EQ(pollen::cellWords(period, r, true, pollen::written), dates + ", днес: " + name + "\u00A0– " + level);
            const std::string said = pollen::periodDates(period, pollen::spoken);
            EXPECT_EQ(pollen::cellWords(period, r, true, pollen::spoken), said + ", днес, " + name + ", " + level);
        }
}

// The items of a spoken list, as a listener counts them: a pause at each comma, and "и"
// before the last.
std::vector<std::string> heardItems(std::string_view list)
{
    std::vector<std::string> items;
    std::string rest(list);
    for (std::size_t at = 0; (at = rest.find(" и ", at)) != std::string::npos;)
        rest.replace(at, 3, ", ");
    for (std::size_t start = 0;;) {
        const std::size_t comma = rest.find(", ", start);
        items.push_back(rest.substr(start, comma - start));
        if (comma == std::string::npos)
            return items;
        start = comma + 2;
    }
}

// The items of a written list: its commas, but none within quotes.
std::vector<std::string> readItems(std::string_view list)
{
    std::vector<std::string> items{""};
    bool quoted = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.substr(i).starts_with("„") || list.substr(i).starts_with("“"))
            quoted = list.substr(i).starts_with("„");
        if (!quoted && list.substr(i).starts_with(", ")) {
            items.emplace_back();
            ++i;
            continue;
        }
        items.back() += list[i];
    }
    return items;
}

TEST(EveryText, ListsAreCountedRight)
{
    EXPECT_EQ(heardItems("Копривови, Липа и Щир, лобода").size(), 4U) << "the count misses a comma in a name";
    EXPECT_EQ(heardItems("Копривови, Липа и Щир лобода").size(), 3U);
    EXPECT_EQ(readItems("Копривови, Липа, Щир, лобода").size(), 4U) << "the count misses a comma in a name";
    EXPECT_EQ(readItems("Копривови, „Щир, лобода“, Липа").size(), 3U);
}

// Every header names each active plant once, in its level's sentence, and no other plant; a
// reader and a listener count as many plants at each level as there are.
TEST(EveryText, EveryHeaderNamesItsPlantsByLevel)
{
    const char *const sentences[] = {"", "Слаба активност при ", "Умерена активност при ", "Силна активност при "};
    const char *const notes[] = {"", "слабо\u00A0– ", "умерено\u00A0– ", "силно\u00A0– "};
    for (int period = 0; period < pollen::periodCount; ++period) {
        const std::string text = pollen::periodPlantsText(period, pollen::spoken);
        const std::string note = pollen::periodPlantsText(period, pollen::written);
        std::array<std::size_t, 4> counts{};
        for (int r = 0; r < pollen::plantCount; ++r) {
            const std::string name = writtenCalendar()[static_cast<std::size_t>(r)].name;
            const int level = writtenLevel(r, period);
            ++counts[static_cast<std::size_t>(level)];
            // A name with a comma is said without it.
            std::string said = name;
            if (const auto comma = said.find(", "); comma != std::string::npos)
                said.erase(comma, 1);
            const std::size_t at = text.find(said);
            if (level == 0) {
                EXPECT_EQ(at, std::string::npos) << name << " in " << text;
                continue;
            }
            ASSERT_NE(at, std::string::npos) << name << " missing from " << text;
            const std::size_t sentence = text.rfind(". ", at);
            ASSERT_NE(sentence, std::string::npos) << text;
            EXPECT_EQ(text.compare(sentence + 2, std::string_view(sentences[level]).size(), sentences[level]), 0)
                << name << " under the wrong level in " << text;
        }
        for (int level = 1; level <= 3; ++level) {
            const std::size_t count = counts[static_cast<std::size_t>(level)];
            const std::size_t sentence = text.find(sentences[level]);
            const std::size_t noted = note.find(notes[level]);
            EXPECT_EQ(sentence != std::string::npos, count > 0) << text;
            EXPECT_EQ(noted != std::string::npos, count > 0) << note;
            if (count == 0)
                continue;
            const std::size_t from = sentence + std::string_view(sentences[level]).size();
            EXPECT_EQ(heardItems(text.substr(from, text.find('.', from) - from)).size(), count) << text;
            const std::size_t start = noted + std::string_view(notes[level]).size();
            EXPECT_EQ(readItems(note.substr(start, note.find("; ", start) - start)).size(), count) << note;
        }
        EXPECT_EQ(text.ends_with(". Няма активни растения."), counts[0] == pollen::plantCount) << text;
    }
}

} // namespace
