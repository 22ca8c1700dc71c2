/*
 * Fills each part's spoken name and description and its written tooltip from shared wording
 * functions, mostly calling the same one once with `spoken` and once with `written`, so both forms
 * take the same arguments.
 */
#include "part_words.hpp"

#include "seasons.hpp"
#include "words.hpp"

namespace pollen {

PartWords monthHeaderWords(int month)
{
    return {monthName(month), {}, asLine(monthName(month))};
}

PartWords halfHeaderWords(int period)
{
    return {periodHalfName(period), periodPlantsText(period, spoken), periodPlantsText(period, written)};
}

PartWords cellPartWords(int period, int row, int todayPeriod)
{
    // Periods count from 0, so a `todayPeriod` of -1 matches none of them and no cell is worded as
    // today's.
    const bool today = period == todayPeriod;
    return {cellWords(period, row, today, spoken), periodHalfName(period), cellWords(period, row, today, written)};
}

PartWords plantPartWords(int row, int todayPeriod)
{
    return {std::string(plantName(row)), plantSeasonText(row, todayPeriod, spoken),
            plantSeasonText(row, todayPeriod, written)};
}

PartWords todayMarkWords(const Date &today)
{
    return {todayWords(today, spoken), {}, todayWords(today, written)};
}

} // namespace pollen
