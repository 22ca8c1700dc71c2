#include "period_names.hpp"

#include "period_painter.hpp"

namespace pollen {

namespace {

constexpr std::array<int, monthCount> monthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int firstHalfDays = 15;
constexpr int february = 1;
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
    std::string text = firstHalf ? "1" : std::to_string(firstHalfDays + 1);
    text += dash;
    text += std::to_string(firstHalf ? firstHalfDays : monthLengths[static_cast<std::size_t>(month)]);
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
