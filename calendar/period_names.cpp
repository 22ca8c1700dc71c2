#include "period_names.hpp"

#include "period_painter.hpp"
#include "seasons.hpp"

namespace pollen {

namespace {

constexpr int february = 1;
constexpr int commonYear = 2026; // February's second half is named for both its ends
constexpr std::string_view dash = "–"; // en dash between the days of a span
constexpr std::string_view noActivityWords = "няма активност";

} // namespace

std::string monthName(int month)
{
    if (month < 0 || month >= monthCount)
        return {};
    return std::string(monthNames[static_cast<std::size_t>(month)]);
}

std::string periodDates(int period)
{
    if (!isPeriod(period))
        return {};
    const int month = period / periodsPerMonth;
    const bool firstHalf = period % periodsPerMonth == 0;
    std::string text = firstHalf ? "1" : std::to_string(firstHalfLastDay + 1);
    text += dash;
    text += std::to_string(firstHalf ? firstHalfLastDay : daysInMonth(commonYear, month + 1));
    if (!firstHalf && month == february)
        text += "/29";
    text += ' ';
    text += monthNames[static_cast<std::size_t>(month)];
    return text;
}

std::string periodHalfName(int period)
{
    if (!isPeriod(period))
        return {};
    std::string text = period % periodsPerMonth == 0 ? "първа" : "втора";
    text += " половина на ";
    text += monthNames[static_cast<std::size_t>(period / periodsPerMonth)];
    return text;
}

std::string_view activityWord(std::string_view levelText) noexcept
{
    const LegendEntry *entry = legendEntryFor(leadingNumber(levelText));
    return entry != nullptr ? entry->caption : noActivityWords;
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

} // namespace pollen
