// The phrases the calendar composes, written and spoken, case by case.
#include "calendar/dates.hpp"
#include "calendar/words.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pollen::Span;

struct Dated {
    pollen::Date date;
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

// A span as the eye reads it and as a voice says it.
struct SpanCase {
    Span span;
    std::string written;
    std::string spoken;
};

void PrintTo(const SpanCase &c, std::ostream *os) { *os << "span " << c.span.first << ".." << c.span.last; }

class SpanWords : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanWords, WrittenAndSpoken)
{
    EXPECT_EQ(pollen::spanWords(GetParam().span, pollen::written), GetParam().written);
    EXPECT_EQ(pollen::spanWords(GetParam().span, pollen::spoken), GetParam().spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, SpanWords,
    ::testing::Values(
        // one half-month
        SpanCase{{0, 0}, "1–15 януари", "от 1 до 15 януари"}, SpanCase{{1, 1}, "16–31 януари", "от 16 до 31 януари"},
        SpanCase{{6, 6}, "1–15 април", "от 1 до 15 април"}, SpanCase{{9, 9}, "16–31 май", "от 16 до 31 май"},
        SpanCase{{11, 11}, "16–30 юни", "от 16 до 30 юни"},
        SpanCase{{17, 17}, "16–30 септември", "от 16 до 30 септември"},
        SpanCase{{23, 23}, "16–31 декември", "от 16 до 31 декември"},
        // February's end, whatever the year
        SpanCase{{3, 3}, "16–28/29 февруари", "от 16 февруари до края на месеца"},
        SpanCase{{0, 3}, "1 януари – 28/29 февруари", "от 1 януари до края на февруари"},
        SpanCase{{2, 3}, "1–28/29 февруари", "през целия февруари"},
        // a whole month, and runs across months
        SpanCase{{6, 7}, "1–30 април", "през целия април"}, SpanCase{{22, 23}, "1–31 декември", "през целия декември"},
        SpanCase{{9, 13}, "16 май – 31 юли", "от 16 май до 31 юли"},
        SpanCase{{7, 8}, "16 април – 15 май", "от 16 април до 15 май"},
        SpanCase{{2, 7}, "1 февруари – 30 април", "от 1 февруари до 30 април"},
        SpanCase{{0, 23}, "1 януари – 31 декември", "от 1 януари до 31 декември"},
        // outside the year, or backwards
        SpanCase{{-1, 3}, "", ""}, SpanCase{{3, 24}, "", ""}, SpanCase{{5, 4}, "", ""}));

TEST(HalfName, SaysWhichHalfOfWhichMonth)
{
    EXPECT_EQ(pollen::periodHalfName(0), "първа половина на януари");
    EXPECT_EQ(pollen::periodHalfName(7), "втора половина на април");
    EXPECT_EQ(pollen::periodHalfName(23), "втора половина на декември");
    EXPECT_EQ(pollen::periodHalfName(24), "");
    EXPECT_EQ(pollen::monthName(3), "април");
    EXPECT_EQ(pollen::monthName(12), "");
}

TEST(LevelWord, LowerCaseInsideAPhrase)
{
    EXPECT_EQ(pollen::levelWord(1), "слабо");
    EXPECT_EQ(pollen::levelWord(2), "умерено");
    EXPECT_EQ(pollen::levelWord(3), "силно");
    EXPECT_EQ(pollen::levelWord(0), "няма активност");
    EXPECT_EQ(pollen::levelWord(4), "няма активност");
}

// A cell of a plant's row, or of none; today's word stands after the dates.
struct CellCase {
    int period;
    int row;
    bool today;
    std::string written;
    std::string spoken;
};

void PrintTo(const CellCase &c, std::ostream *os) { *os << "period " << c.period << ", row " << c.row; }

class CellWords : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellWords, WrittenAndSpoken)
{
    const CellCase &c = GetParam();
    EXPECT_EQ(pollen::cellWords(c.period, c.row, c.today, pollen::written), c.written);
    EXPECT_EQ(pollen::cellWords(c.period, c.row, c.today, pollen::spoken), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, CellWords,
    ::testing::Values(
        CellCase{6, -1, false, "1–15 април", "от 1 до 15 април"},
        CellCase{6, 10, false, "1–15 април", "от 1 до 15 април"},
        CellCase{7, -1, true, "16–30 април, днес", "от 16 до 30 април, днес"},
        CellCase{3, -1, false, "16–28/29 февруари", "от 16 февруари до края на месеца"},
        CellCase{6, 2, false, "1–15 април: Дъб – умерено", "от 1 до 15 април, Дъб, умерено"},
        CellCase{7, 2, true, "16–30 април, днес: Дъб – силно", "от 16 до 30 април, днес, Дъб, силно"},
        CellCase{9, 2, false, "16–31 май: Дъб – слабо", "от 16 до 31 май, Дъб, слабо"},
        CellCase{0, 2, true, "1–15 януари, днес: Дъб – няма активност", "от 1 до 15 януари, днес, Дъб, няма активност"},
        CellCase{3, 1, false, "16–28/29 февруари: Брезови – слабо", "от 16 февруари до края на месеца, Брезови, слабо"},
        CellCase{13, 8, false, "16–31 юли: Щир, лобода – слабо", "от 16 до 31 юли, Щир, лобода, слабо"},
        CellCase{16, 0, false, "1–15 септември: Амброзия – силно", "от 1 до 15 септември, Амброзия, силно"},
        CellCase{24, 2, false, "", ""}, CellCase{-1, 2, true, "", ""}));

// The words of a header, given its plants by level.
TEST(PeriodPlantsWords, GroupedByLevel)
{
    const std::vector<pollen::LevelPlants> may{
        {3, {"Житни"}}, {2, {"Копривови", "Липа", "Щир, лобода"}}, {1, {"Брезови", "Дъб", "Живовляк"}}};
    EXPECT_EQ(pollen::periodPlantsWords(9, may, pollen::written),
              "16–31 май: силно – Житни; умерено – Копривови, Липа, Щир, лобода; слабо – Брезови, Дъб, Живовляк");
    EXPECT_EQ(pollen::periodPlantsWords(9, may, pollen::spoken),
              "от 16 до 31 май. Силно при Житни. Умерено при Копривови, Липа и Щир, лобода. "
              "Слабо при Брезови, Дъб и Живовляк.");
    const std::vector<pollen::LevelPlants> two{{1, {"Брезови", "Ясен"}}};
    EXPECT_EQ(pollen::periodPlantsWords(4, two, pollen::spoken), "от 1 до 15 март. Слабо при Брезови и Ясен.");
    EXPECT_EQ(pollen::periodPlantsWords(0, {}, pollen::written), "1–15 януари: няма активни растения");
    EXPECT_EQ(pollen::periodPlantsWords(0, {}, pollen::spoken), "от 1 до 15 януари. Няма активни растения.");
    EXPECT_EQ(pollen::periodPlantsWords(24, two, pollen::written), "");
}

// A season, its peak and today, by nouns, whatever the plant.
struct SeasonCase {
    std::vector<Span> season;
    std::vector<Span> peak;
    std::optional<int> todayLevel;
    std::string written;
    std::string spoken;
};

void PrintTo(const SeasonCase &c, std::ostream *os) { *os << c.written; }

class SeasonWords : public ::testing::TestWithParam<SeasonCase> {};

TEST_P(SeasonWords, WrittenAndSpoken)
{
    const SeasonCase &c = GetParam();
    EXPECT_EQ(pollen::seasonWords("Липа", c.season, c.peak, c.todayLevel, pollen::written), c.written);
    EXPECT_EQ(pollen::seasonWords("Липа", c.season, c.peak, c.todayLevel, pollen::spoken), c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Seasons, SeasonWords,
    ::testing::Values(
        SeasonCase{{{9, 13}}, {{10, 10}}, 0, "Липа: сезон 16 май – 31 юли, пик 1–15 юни; днес: няма активност",
                   "Сезон от 16 май до 31 юли, пик от 1 до 15 юни, днес няма активност."},
        SeasonCase{{{3, 11}}, {{6, 7}}, 3, "Липа: сезон 16 февруари – 30 юни, пик 1–30 април; днес: силно",
                   "Сезон от 16 февруари до 30 юни, пик през целия април, днес силно."},
        SeasonCase{{{4, 5}, {10, 12}}, {{12, 12}}, std::nullopt,
                   "Липа: сезон 1–31 март, 1 юни – 15 юли, пик 1–15 юли",
                   "Сезон през целия март и от 1 юни до 15 юли, пик от 1 до 15 юли."},
        SeasonCase{{{0, 1}, {3, 3}, {22, 23}}, {{0, 1}, {22, 23}}, 1,
                   "Липа: сезон 1–31 януари, 16–28/29 февруари, 1–31 декември, пик 1–31 януари, 1–31 декември; "
                   "днес: слабо",
                   "Сезон през целия януари, от 16 февруари до края на месеца и през целия декември, пик през целия "
                   "януари и през целия декември, днес слабо."},
        SeasonCase{{}, {}, 0, "Липа: без активност през годината; днес: няма активност",
                   "Без активност през годината, днес няма активност."},
        SeasonCase{{}, {}, std::nullopt, "Липа: без активност през годината", "Без активност през годината."}));

TEST(TodayWords, ASentenceThatNamesTheHalfOnce)
{
    EXPECT_EQ(pollen::todayWords({2026, 12, 18}), "Днес е 18 декември, втората половина на месеца.");
    EXPECT_EQ(pollen::todayWords({2026, 4, 20}), "Днес е 20 април, втората половина на месеца.");
    EXPECT_EQ(pollen::todayWords({2026, 4, 15}), "Днес е 15 април, първата половина на месеца.");
    EXPECT_EQ(pollen::todayWords({2027, 1, 1}), "Днес е 1 януари, първата половина на месеца.");
    EXPECT_EQ(pollen::todayWords({2028, 2, 29}), "Днес е 29 февруари, втората половина на месеца.");
    EXPECT_EQ(pollen::todayWords({2026, 2, 29}), "");
}

} // namespace
