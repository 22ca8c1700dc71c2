#include "period_names.hpp"

#include "period_painter.hpp"
#include "seasons.hpp"

namespace pollen {

namespace {

constexpr int february = 1;
constexpr int commonYear = 2026; // February's second half is named for both its ends
constexpr std::string_view dash = "–"; // en dash between the days of a span
constexpr std::string_view noActivityWords = "няма активност";
constexpr std::array<std::string_view, levelCount + 1> spokenLevels{noActivityWords, "слабо", "умерено", "силно"};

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

std::string periodDatesSpoken(int period)
{
    if (!isPeriod(period))
        return {};
    const int month = period / periodsPerMonth;
    const std::string name(monthNames[static_cast<std::size_t>(month)]);
    if (period % periodsPerMonth == 0)
        return "от 1 до " + std::to_string(firstHalfLastDay) + ' ' + name;
    if (month == february)
        return "от " + std::to_string(firstHalfLastDay + 1) + ' ' + name + " до края на месеца";
    return "от " + std::to_string(firstHalfLastDay + 1) + " до " + std::to_string(daysInMonth(commonYear, month + 1)) +
           ' ' + name;
}

std::string_view spokenLevel(int level) noexcept
{
    return level > 0 && level <= levelCount ? spokenLevels[static_cast<std::size_t>(level)] : noActivityWords;
}

std::string cellSpokenName(int period, int row)
{
    std::string text = periodDatesSpoken(period);
    if (isPlantRow(row) && isPeriod(period)) {
        const LegendEntry *entry = legendEntryFor(leadingNumber(levelText(period, row)));
        text += ", ";
        text += plantName(row);
        text += ", ";
        text += spokenLevel(entry != nullptr ? entry->level : 0);
    }
    return text;
}

} // namespace pollen
