// Seasons, peaks and the plants of each half-month from the table, and every text the
// calendar composes held against every plant, every half-month and every day.
#include "calendar/dates.hpp"
#include "calendar/seasons.hpp"
#include "calendar/words.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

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
              "Проба: сезон 1–31 март, 1 юни – 15 юли, пик 1–15 юли; днес: слабо");
    EXPECT_EQ(pollen::seasonText("Проба", gap, 5, pollen::spoken),
              "Сезон през целия март и от 1 юни до 15 юли, пик от 1 до 15 юли, днес слабо.");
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
        PlantSeason{0, 7, "Амброзия: сезон 16 юли – 30 ноември, пик 16 август – 15 септември; днес: няма активност",
                    "Сезон от 16 юли до 30 ноември, пик от 16 август до 15 септември, днес няма активност."},
        PlantSeason{1, 7, "Брезови: сезон 16 февруари – 30 юни, пик 1–30 април; днес: силно",
                    "Сезон от 16 февруари до 30 юни, пик през целия април, днес силно."},
        PlantSeason{2, 7, "Дъб: сезон 1 април – 15 юни, пик 16 април – 15 май; днес: силно",
                    "Сезон от 1 април до 15 юни, пик от 16 април до 15 май, днес силно."},
        PlantSeason{4, 12, "Житни: сезон 16 април – 30 ноември, пик 1 май – 30 юни; днес: слабо",
                    "Сезон от 16 април до 30 ноември, пик от 1 май до 30 юни, днес слабо."},
        PlantSeason{6, 0, "Липа: сезон 16 май – 31 юли, пик 1–15 юни; днес: няма активност",
                    "Сезон от 16 май до 31 юли, пик от 1 до 15 юни, днес няма активност."},
        PlantSeason{8, 16, "Щир, лобода: сезон 16 май – 15 октомври, пик 1 август – 15 септември; днес: силно",
                    "Сезон от 16 май до 15 октомври, пик от 1 август до 15 септември, днес силно."},
        PlantSeason{9, 0, "Ясен: сезон 16 март – 30 април, пик 1–15 април; днес: няма активност",
                    "Сезон от 16 март до 30 април, пик от 1 до 15 април, днес няма активност."},
        PlantSeason{9, -1, "Ясен: сезон 16 март – 30 април, пик 1–15 април",
                    "Сезон от 16 март до 30 април, пик от 1 до 15 април."},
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
        Header{9, "16–31 май: силно – Житни; умерено – Копривови, Липа, Щир, лобода; слабо – Брезови, Дъб, Живовляк",
               "от 16 до 31 май. Силно при Житни. Умерено при Копривови, Липа и Щир, лобода. "
               "Слабо при Брезови, Дъб и Живовляк."},
        Header{6, "1–15 април: силно – Брезови, Ясен; умерено – Дъб", "от 1 до 15 април. Силно при Брезови и Ясен. "
                                                                     "Умерено при Дъб."},
        Header{3, "16–28/29 февруари: слабо – Брезови", "от 16 февруари до края на месеца. Слабо при Брезови."},
        Header{0, "1–15 януари: няма активни растения", "от 1 до 15 януари. Няма активни растения."},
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
                           pollen::todayWords({2028, month, day})});
    return all;
}

// A voice reads letters, digits, spaces, commas and full stops as they are; every other mark
// it names aloud. Cyrillic letters are U+0400 to U+04FF, two bytes from 0xD0 to 0xD3.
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
    EXPECT_EQ(firstSymbol("от 16 до 31 май. Силно при Щир, лобода."), "");
    for (const char *symbol : {"-", "–", "(", ")", "„", "“", ":", "/", ";"})
        EXPECT_EQ(firstSymbol(std::string("пик ") + symbol + " юни"), symbol) << "the check misses " << symbol;
    const std::vector<Composed> all = everyText(pollen::spoken);
    ASSERT_GT(all.size(), 6000U);
    for (const Composed &c : all) {
        EXPECT_FALSE(c.text.empty()) << c.what;
        EXPECT_EQ(firstSymbol(c.text), "") << c.what << ": " << c.text;
    }
}

// Level words stand in lower case inside a phrase: a capital letter only begins a sentence
// or a plant's name.
TEST(EveryText, LevelWordsInLowerCase)
{
    for (const pollen::Form *form : {&pollen::written, &pollen::spoken})
        for (const Composed &c : everyText(*form))
            for (const std::string_view capital : {" Слабо", " Умерено", " Силно", " Няма активност"})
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
    const std::vector<std::string> agreeing{"активен", "активна", "активно ", "цъфти", "цъфтят", "най-", "силен",
                                            "силна", "слаб ", "слаба", "умерен ", "умерена"};
    for (const pollen::Form *form : {&pollen::written, &pollen::spoken})
        for (const Composed &c : everyText(*form))
            for (const std::string &word : agreeing)
                EXPECT_EQ(c.text.find(word), std::string::npos) << c.what << ": " << c.text;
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
            EXPECT_EQ(pollen::cellWords(period, r, false, pollen::written), dates + ": " + name + " – " + level);
            EXPECT_EQ(pollen::cellWords(period, r, true, pollen::written), dates + ", днес: " + name + " – " + level);
            const std::string said = pollen::periodDates(period, pollen::spoken);
            EXPECT_EQ(pollen::cellWords(period, r, true, pollen::spoken), said + ", днес, " + name + ", " + level);
        }
}

// Every header names each active plant once, in its level's sentence, and no other plant.
TEST(EveryText, EveryHeaderNamesItsPlantsByLevel)
{
    const char *const sentences[] = {"", "Слабо при ", "Умерено при ", "Силно при "};
    for (int period = 0; period < pollen::periodCount; ++period) {
        const std::string text = pollen::periodPlantsText(period, pollen::spoken);
        bool any = false;
        for (int r = 0; r < pollen::plantCount; ++r) {
            const std::string name = writtenCalendar()[static_cast<std::size_t>(r)].name;
            const int level = writtenLevel(r, period);
            const std::size_t at = text.find(name);
            if (level == 0) {
                EXPECT_EQ(at, std::string::npos) << name << " in " << text;
                continue;
            }
            any = true;
            ASSERT_NE(at, std::string::npos) << name << " missing from " << text;
            const std::size_t sentence = text.rfind(". ", at);
            ASSERT_NE(sentence, std::string::npos) << text;
            EXPECT_EQ(text.compare(sentence + 2, std::string_view(sentences[level]).size(), sentences[level]), 0)
                << name << " under the wrong level in " << text;
        }
        EXPECT_EQ(text.ends_with(". Няма активни растения."), !any) << text;
    }
}

} // namespace
