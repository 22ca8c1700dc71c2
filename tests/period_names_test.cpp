/*
 * Checks the Bulgarian words for a half-month and for a calendar cell, in a written form and in
 * one meant for a voice. Periods run from 0, the first half of January, to 23, the second half of
 * December, and plants have rows 0 to 9. Most expected texts are written out in full; one test
 * goes through every cell and works out the ending from the table's level. A period out of range
 * gives an empty text, while a row out of range only leaves the plant out.
 */
#include "calendar/period_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A period and its two names, both empty when there is no such period.
struct Named {
    int period;
    std::string dates;
    std::string half;
};

// GoogleTest finds this by the argument's type and names a failing case by its period.
void PrintTo(const Named &n, std::ostream *os) { *os << "period " << n.period; }

class PeriodNames : public ::testing::TestWithParam<Named> {};

TEST_P(PeriodNames, SayTheHalfMonthInWordsAndDates)
{
    EXPECT_EQ(pollen::periodDates(GetParam().period), GetParam().dates);
    EXPECT_EQ(pollen::periodHalfName(GetParam().period), GetParam().half);
}

// The month is period / 2 and an odd period is its second half: 7 gives month 3, counted from 0,
// so late April. The cases take months of 30 and 31 days and February, and the first number
// outside each end.
INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodNames,
    ::testing::Values(Named{0, "1–15 януари", "първа половина на януари"},
                      Named{1, "16–31 януари", "втора половина на януари"},
                      Named{3, "16–28/29 февруари", "втора половина на февруари"},
                      Named{6, "1–15 април", "първа половина на април"},
                      Named{7, "16–30 април", "втора половина на април"},
                      Named{9, "16–31 май", "втора половина на май"},
                      Named{17, "16–30 септември", "втора половина на септември"},
                      Named{21, "16–30 ноември", "втора половина на ноември"},
                      Named{23, "16–31 декември", "втора половина на декември"},
                      Named{-1, "", ""}, Named{24, "", ""}));

TEST(CellName, DatesAloneWithoutAPlant)
{
    // -1 stands for no plant and 10 is the first row past the list; both give the dates alone,
    // without a colon or a level.
    EXPECT_EQ(pollen::cellName(6, -1), "1–15 април");
    EXPECT_EQ(pollen::cellName(6, 10), "1–15 април");
}

TEST(CellName, PlantAndLevelInTheLegendsWords)
{
    // Oak's levels in these periods are 2, 3, 1 and 0. The first three use the legend's words with
    // their capital letter; 0 has no legend entry and is worded in small letters.
    EXPECT_EQ(pollen::cellName(6, 2), "1–15 април: Дъб – Умерено");
    EXPECT_EQ(pollen::cellName(7, 2), "16–30 април: Дъб – Силно");
    EXPECT_EQ(pollen::cellName(9, 2), "16–31 май: Дъб – Слабо");
    EXPECT_EQ(pollen::cellName(0, 2), "1–15 януари: Дъб – няма активност");
    EXPECT_EQ(pollen::cellName(13, 8), "16–31 юли: Щир, лобода – Слабо");
}

TEST(CellName, EveryCellOfEveryPlantSaysWhatItsColourSays)
{
    const char *const words[] = {"няма активност", "Слабо", "Умерено", "Силно"};
    for (int row = 0; row < pollen::plantCount; ++row)
        for (int period = 0; period < pollen::periodCount; ++period) {
            // The level's text is one digit, so taking '0' from it gives the index into words,
            // which has room for 0 to 3.
            const int level = pollen::levelText(period, row)[0] - '0';
            const std::string name = pollen::cellName(period, row);
            // Just the ending is compared, as the dates and the plant's name have cases of their
            // own above.
            const std::string ending = std::string(" – ") + words[level];
            EXPECT_TRUE(name.ends_with(ending)) << name;
        }
}

// A space before the number and letters after it are passed over. A text without a number, or a
// number above 3, counts as no activity.
TEST(ActivityWord, ConvertsTheTextAsThePaintingDoes)
{
    EXPECT_EQ(pollen::activityWord(" 2"), "Умерено");
    EXPECT_EQ(pollen::activityWord(""), "няма активност");
    EXPECT_EQ(pollen::activityWord("4"), "няма активност");
    EXPECT_EQ(pollen::activityWord("3x"), "Силно");
}

} // namespace

namespace {

// As a voice reads them: words where the written form has a dash, a colon or a slash.
struct Spoken {
    int period;
    int row;
    std::string name;
};

// Names a failing case by its cell, since the texts alone are long.
void PrintTo(const Spoken &s, std::ostream *os) { *os << "period " << s.period << ", row " << s.row; }

class CellSpokenName : public ::testing::TestWithParam<Spoken> {};

TEST_P(CellSpokenName, ReadsWellAloud)
{
    EXPECT_EQ(pollen::cellSpokenName(GetParam().period, GetParam().row), GetParam().name);
}

// Days stay as numbers in this form and the level loses its capital. Late February gets no last
// day, which would depend on the year. A row outside the list leaves the plant out, and period 24
// gives nothing even with a valid row.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellSpokenName,
    ::testing::Values(Spoken{6, -1, "от 1 до 15 април"}, Spoken{7, -1, "от 16 до 30 април"},
                      Spoken{3, -1, "от 16 февруари до края на месеца"}, Spoken{23, -1, "от 16 до 31 декември"},
                      Spoken{6, 2, "от 1 до 15 април, Дъб, умерено"}, Spoken{7, 2, "от 16 до 30 април, Дъб, силно"},
                      Spoken{9, 2, "от 16 до 31 май, Дъб, слабо"}, Spoken{0, 2, "от 1 до 15 януари, Дъб, няма активност"},
                      Spoken{3, 1, "от 16 февруари до края на месеца, Брезови, слабо"},
                      Spoken{13, 8, "от 16 до 31 юли, Щир, лобода, слабо"}, Spoken{24, 2, ""}, Spoken{6, 10, "от 1 до 15 април"}));

} // namespace
