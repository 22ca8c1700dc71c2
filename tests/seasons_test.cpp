#include "calendar/period_names.hpp"
#include "calendar/seasons.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pollen::Date;
using pollen::Levels;
using pollen::Span;

struct Dated {
    Date date;
    int period;
};

void PrintTo(const Dated &d, std::ostream *os) { *os << d.date.year << '-' << d.date.month << '-' << d.date.day; }

class PeriodOfDate : public ::testing::TestWithParam<Dated> {};

TEST_P(PeriodOfDate, HalfMonthOfTheDay)
{
    EXPECT_EQ(pollen::periodOfDate(GetParam().date), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, PeriodOfDate,
    ::testing::Values(Dated{{2026, 1, 1}, 0}, Dated{{2026, 1, 15}, 0}, Dated{{2026, 1, 16}, 1}, Dated{{2026, 1, 31}, 1},
                      Dated{{2026, 4, 15}, 6}, Dated{{2026, 4, 16}, 7}, Dated{{2026, 4, 30}, 7},
                      Dated{{2026, 2, 28}, 3}, Dated{{2028, 2, 29}, 3}, Dated{{2000, 2, 29}, 3},
                      Dated{{2026, 12, 31}, 23},
                      // days that do not exist
                      Dated{{2026, 2, 29}, -1}, Dated{{1900, 2, 29}, -1}, Dated{{2026, 4, 31}, -1},
                      Dated{{2026, 1, 0}, -1}, Dated{{2026, 13, 1}, -1}, Dated{{2026, 0, 10}, -1}));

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
    EXPECT_EQ(pollen::seasonText("Проба", gap, 5),
              "Проба: 1 март – 31 март, 1 юни – 15 юли; най-силно 1 юли – 15 юли; днес: Слабо");
}

TEST(Season, TwoStrongestSpansAreBothNamed)
{
    const Levels twice = row("330000000000000000000033");
    EXPECT_EQ(pollen::strongestSpans(twice), (std::vector<Span>{{0, 1}, {22, 23}}));
    EXPECT_EQ(pollen::seasonText("Проба", twice, -1),
              "Проба: 1 януари – 31 януари, 1 декември – 31 декември; най-силно 1 януари – 31 януари, "
              "1 декември – 31 декември");
}

TEST(Season, ARowNeverActive)
{
    const Levels never = row("000000000000000000000000");
    EXPECT_TRUE(pollen::seasonSpans(never).empty());
    EXPECT_TRUE(pollen::strongestSpans(never).empty());
    EXPECT_EQ(pollen::seasonText("Проба", never, 0), "Проба: няма активност; днес: няма активност");
}

TEST(Season, EndOfFebruaryIsEitherDay)
{
    EXPECT_EQ(pollen::spanText({3, 3}), "16 февруари – 28/29 февруари");
    EXPECT_EQ(pollen::spanText({2, 7}), "1 февруари – 30 април");
    EXPECT_EQ(pollen::spanText({-1, 3}), "");
}

// Every plant's words against the written calendar: its season is each run of active
// half-months, the strongest its runs at its highest level.
TEST(Season, EveryPlantAgainstTheWrittenCalendar)
{
    const auto &written = pollen::testing::writtenCalendar();
    ASSERT_EQ(written.size(), static_cast<std::size_t>(pollen::plantCount));
    for (int r = 0; r < pollen::plantCount; ++r) {
        const Levels levels = row(written[static_cast<std::size_t>(r)].levels);
        EXPECT_EQ(pollen::plantLevels(r), levels) << written[static_cast<std::size_t>(r)].name;
        EXPECT_EQ(pollen::plantSeasonText(r, 7), pollen::seasonText(written[static_cast<std::size_t>(r)].name, levels, 7));
    }
    EXPECT_EQ(pollen::plantSeasonText(2, 7), "Дъб: 1 април – 15 юни; най-силно 16 април – 15 май; днес: Силно");
    EXPECT_EQ(pollen::plantSeasonText(9, 0), "Ясен: 16 март – 30 април; най-силно 1 април – 15 април; днес: няма активност");
    EXPECT_EQ(pollen::plantSeasonText(4, 12),
              "Житни: 16 април – 30 ноември; най-силно 1 май – 30 юни; днес: Слабо");
    EXPECT_EQ(pollen::plantSeasonText(10, 0), "");
}

// Every half-month's header against the written calendar: its plants, strongest first and
// then in the list's order.
TEST(PeriodPlants, EveryHeaderAgainstTheWrittenCalendar)
{
    const char *const words[] = {"", "Слабо", "Умерено", "Силно"};
    for (int period = 0; period < pollen::periodCount; ++period) {
        std::string expected;
        for (int level = 3; level >= 1; --level)
            for (int r = 0; r < pollen::plantCount; ++r)
                if (pollen::testing::writtenLevel(r, period) == level)
                    expected += (expected.empty() ? "" : ", ") + pollen::testing::writtenCalendar()[static_cast<std::size_t>(r)].name +
                                " – " + words[level];
        const std::string text = pollen::periodPlantsText(period);
        EXPECT_EQ(text.substr(text.find(": ") + 2), expected.empty() ? "няма активни растения" : expected)
            << "period " << period;
    }
    EXPECT_EQ(pollen::periodPlantsText(6), "1–15 април: Брезови – Силно, Ясен – Силно, Дъб – Умерено");
    EXPECT_EQ(pollen::periodPlantsText(0), "1–15 януари: няма активни растения");
    EXPECT_EQ(pollen::periodPlantsText(24), "");
}

TEST(Today, SaysTheDateAndItsHalfMonth)
{
    EXPECT_EQ(pollen::todayText({2026, 4, 20}), "Днес, 20 април – втора половина на април");
    EXPECT_EQ(pollen::todayText({2026, 4, 15}), "Днес, 15 април – първа половина на април");
    EXPECT_EQ(pollen::todayText({2028, 2, 29}), "Днес, 29 февруари – втора половина на февруари");
    EXPECT_EQ(pollen::todayText({2026, 2, 30}), "");
}

TEST(Spoken, SeasonsHeadersAndTodayReadWellAloud)
{
    EXPECT_EQ(pollen::plantSeasonSpoken(2, 7), "активен от 1 април до 15 юни, най-силно от 16 април до 15 май, днес силно");
    EXPECT_EQ(pollen::plantSeasonSpoken(1, -1), "активен от 16 февруари до 30 юни, най-силно от 1 април до 30 април");
    EXPECT_EQ(pollen::seasonSpoken(row("000011000022300000000000"), 0),
              "активен от 1 март до 31 март и от 1 юни до 15 юли, най-силно от 1 юли до 15 юли, днес няма активност");
    EXPECT_EQ(pollen::seasonSpoken(row("000100000000000000000000"), -1),
              "активен от 16 февруари до края на февруари, най-силно от 16 февруари до края на февруари");
    EXPECT_EQ(pollen::seasonSpoken(row("000000000000000000000000"), 3), "без активност през годината, днес няма активност");
    EXPECT_EQ(pollen::periodPlantsSpoken(6), "от 1 до 15 април, Брезови силно, Ясен силно, Дъб умерено");
    EXPECT_EQ(pollen::periodPlantsSpoken(0), "от 1 до 15 януари, няма активни растения");
    EXPECT_EQ(pollen::todaySpoken({2026, 4, 20}), "Днес, 20 април, втора половина на април");
    EXPECT_EQ(pollen::todaySpoken({2026, 2, 30}), "");
    // No symbol a screen reader would name aloud, in any half-month or plant.
    for (int period = 0; period < pollen::periodCount; ++period)
        for (const std::string &text : {pollen::periodPlantsSpoken(period), pollen::cellSpokenName(period, 4)})
            for (const char *symbol : {"–", ":", "/", ";"})
                EXPECT_EQ(text.find(symbol), std::string::npos) << text;
    for (int r = 0; r < pollen::plantCount; ++r)
        for (const char *symbol : {"–", ":", "/", ";"})
            EXPECT_EQ(pollen::plantSeasonSpoken(r, 5).find(symbol), std::string::npos) << r;
}

} // namespace
