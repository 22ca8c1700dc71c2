/*
 * Turns month, half-month and level numbers into Bulgarian words, in a written form with dashes
 * and legend captions and a spoken form with whole words. Both cell texts start from their dates
 * and add plant and level only when row and period are valid. A period outside the year gives
 * empty dates, so its cell says nothing.
 */
#include "period_names.hpp"

#include "period_painter.hpp"
#include "seasons.hpp"

namespace pollen {

namespace {

constexpr std::string_view dash = "–"; // en dash between the days of a span
constexpr std::string_view noActivityWords = "няма активност";
// Indexed by level, so the order must follow the legend's levels, with no activity at 0.
constexpr std::array<std::string_view, levelCount + 1> spokenLevels{noActivityWords, "слабо", "умерено", "силно"};

} // namespace

std::string monthName(int month)
{
    if (month < 0 || month >= monthCount)
        return {};
    return std::string(monthNames[static_cast<std::size_t>(month)]);
}

std::string monthOf(int period)
{
    return monthName(period / periodsPerMonth);
}

std::string lastDayText(int period)
{
    return endsFebruary(period) ? "28/29" : std::to_string(lastDayOf(period));
}

std::string periodDates(int period)
{
    // Tested before any arithmetic: -1 / 2 truncates to 0, so `monthOf` alone would name January
    // for period -1.
    if (!isPeriod(period))
        return {};
    return std::to_string(firstDayOf(period)) + std::string(dash) + lastDayText(period) + ' ' + monthOf(period);
}

std::string periodHalfName(int period)
{
    if (!isPeriod(period))
        return {};
    std::string text = period % periodsPerMonth == 0 ? "първа" : "втора";
    text += " половина на ";
    text += monthOf(period);
    return text;
}

std::string_view levelWord(int level) noexcept
{
    const LegendEntry *entry = legendEntryFor(level);
    return entry != nullptr ? entry->caption : noActivityWords;
}

std::string_view activityWord(std::string_view levelText) noexcept
{
    return levelWord(activityLevel(levelText));
}

std::string cellName(int period, int row)
{
    std::string text = periodDates(period);
    if (isPlantRow(row) && isPeriod(period)) {
        text += ": ";
        text += plantName(row);
        text += " – ";
        text += activityWord(levelText(period, row));
    }
    return text;
}

std::string periodDatesSpoken(int period)
{
    if (!isPeriod(period))
        return {};
    const std::string first = "от " + std::to_string(firstDayOf(period));
    // February's last day depends on the year, so the voice hears the month's end instead, and the
    // month's name moves up behind the first day.
    if (endsFebruary(period))
        return first + ' ' + monthOf(period) + " до края на месеца";
    return first + " до " + std::to_string(lastDayOf(period)) + ' ' + monthOf(period);
}

std::string_view spokenLevel(int level) noexcept
{
    // The range test keeps the index inside the array; level 0 gets the same words either way.
    return level > 0 && level <= levelCount ? spokenLevels[static_cast<std::size_t>(level)] : noActivityWords;
}

std::string cellSpokenName(int period, int row)
{
    std::string text = periodDatesSpoken(period);
    if (isPlantRow(row) && isPeriod(period)) {
        text += ", ";
        text += plantName(row);
        text += ", ";
        text += spokenLevel(activityLevel(levelText(period, row)));
    }
    return text;
}

} // namespace pollen
