/*
 * Compares the program's table of plants and levels with writtenCalendar, a second copy of the
 * same calendar kept for the tests. Names and levels are compared cell by cell, one column is also
 * checked against fixed digits, and the edges are tried from outside.
 */
#include "calendar/pollen_table.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using pollen::testing::writtenCalendar;

TEST(PollenTable, HasTenPlantsAndTwentyFourPeriods)
{
    EXPECT_EQ(pollen::plantCount, 10);
    EXPECT_EQ(pollen::periodCount, 24);
    ASSERT_EQ(writtenCalendar().size(), static_cast<std::size_t>(pollen::plantCount));
}

TEST(PollenTable, PlantNamesInStoredOrder)
{
    for (int row = 0; row < pollen::plantCount; ++row)
        EXPECT_EQ(pollen::plantName(row), writtenCalendar().at(static_cast<std::size_t>(row)).name) << "row " << row;
}

TEST(PollenTable, EveryLevelTextIsTheWrittenDigit)
{
    ASSERT_EQ(writtenCalendar().size(), static_cast<std::size_t>(pollen::plantCount));
    for (int row = 0; row < pollen::plantCount; ++row) {
        const auto &written = writtenCalendar()[static_cast<std::size_t>(row)];
        // A row of the wrong length would make the substr below fail for a reason harder to read.
        ASSERT_EQ(written.levels.size(), static_cast<std::size_t>(pollen::periodCount)) << written.name;
        for (int period = 0; period < pollen::periodCount; ++period)
            EXPECT_EQ(pollen::levelText(period, row), written.levels.substr(static_cast<std::size_t>(period), 1))
                << written.name << ", period " << period;
    }
}

TEST(PollenTable, ColumnThirteenReadsTopToBottom)
{
    // Period 13 is late July. Its ten digits, one per plant, would not come out if row and period
    // were swapped.
    std::string column;
    for (int row = 0; row < pollen::plantCount; ++row)
        column += pollen::levelText(13, row);
    EXPECT_EQ(column, "2001112110");
}

TEST(PollenTable, OutsideTheTableTextsAreEmpty)
{
    // Each pair has one index out of range and the other valid, so neither check can hide the lack
    // of the other.
    for (const auto &[period, row] : {std::pair{0, -1}, {0, 10}, {-1, 0}, {24, 0}, {5, -2147483647 - 1}, {5, 2147483647}})
        EXPECT_EQ(pollen::levelText(period, row), "") << period << ", " << row;
    EXPECT_EQ(pollen::plantName(-1), "");
    EXPECT_EQ(pollen::plantName(10), "");
}

} // namespace
