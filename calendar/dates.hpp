#pragma once

// The calendar's dates, with no words: the days of a year, the 24 half-months and runs of
// them. Everything the calendar says of a time is built on these.

#include "pollen_table.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace pollen {

struct Date {
    int year = 1;
    int month = 1; // 1 for January
    int day = 1;
    bool operator==(const Date &) const = default;
};

// `value` with zeros in front up to `width` digits ("05", "0930"), as the files' dates and times
// are written; by hand, since printf would bring its whole formatter into the page's core.
[[nodiscard]] inline std::string zeroPadded(int value, int width)
{
    std::string text = std::to_string(value);
    if (value >= 0 && std::cmp_less(text.size(), width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

[[nodiscard]] constexpr bool isLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

[[nodiscard]] constexpr int daysInMonth(int year, int month) noexcept
{
    constexpr std::array<int, monthCount> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > monthCount)
        return 0;
    return days[static_cast<std::size_t>(month - 1)] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

inline constexpr int firstHalfLastDay = 15;
inline constexpr int longestMonth = 31; // days
static_assert(daysInMonth(1, 1) == longestMonth);

// The half-month a date falls in: days 1 to 15 the first half, 16 to the month's end the
// second. A date that does not exist has none (-1).
[[nodiscard]] constexpr int periodOfDate(const Date &date) noexcept
{
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month))
        return -1;
    return (date.month - 1) * periodsPerMonth + (date.day > firstHalfLastDay ? 1 : 0);
}

// The month of a half-month, 0 for January.
[[nodiscard]] constexpr int monthOfPeriod(int period) noexcept
{
    return period / periodsPerMonth;
}
[[nodiscard]] constexpr bool isFirstHalf(int period) noexcept
{
    return period % periodsPerMonth == 0;
}

// The first day of a half-month, and its last in a common year.
[[nodiscard]] constexpr int firstDayOf(int period) noexcept
{
    return isFirstHalf(period) ? 1 : firstHalfLastDay + 1;
}
[[nodiscard]] constexpr int lastDayOf(int period) noexcept
{
    constexpr int commonYear = 1;
    return isFirstHalf(period) ? firstHalfLastDay : daysInMonth(commonYear, monthOfPeriod(period) + 1);
}
// February's second half, whose last day depends on the year.
[[nodiscard]] constexpr bool endsFebruary(int period) noexcept
{
    return period == periodsPerMonth + 1;
}

[[nodiscard]] constexpr Date nextDay(const Date &date) noexcept
{
    if (date.day < daysInMonth(date.year, date.month))
        return {date.year, date.month, date.day + 1};
    if (date.month < monthCount)
        return {date.year, date.month + 1, 1};
    return {date.year + 1, 1, 1};
}
static_assert(nextDay({2028, 2, 28}).day == 29 && nextDay({2027, 2, 28}).month == 3 && nextDay({2027, 12, 31}).year == 2028);

// A run of consecutive half-months, first and last included.
struct Span {
    int first = 0;
    int last = 0;
    bool operator==(const Span &) const = default;
};

[[nodiscard]] constexpr bool isSpan(const Span &span) noexcept
{
    return isPeriod(span.first) && isPeriod(span.last) && span.first <= span.last;
}
[[nodiscard]] constexpr bool withinOneMonth(const Span &span) noexcept
{
    return monthOfPeriod(span.first) == monthOfPeriod(span.last);
}
// Both halves of one month.
[[nodiscard]] constexpr bool isWholeMonth(const Span &span) noexcept
{
    return withinOneMonth(span) && isFirstHalf(span.first) && !isFirstHalf(span.last);
}

static_assert(periodOfDate({2024, 2, 29}) == 3 && periodOfDate({2023, 2, 29}) == -1 &&
              periodOfDate({2026, 12, 31}) == periodCount - 1 && periodOfDate({2026, 4, 15}) == 6);
static_assert(lastDayOf(3) == 28 && lastDayOf(7) == 30 && lastDayOf(23) == 31 && endsFebruary(3));
static_assert(isWholeMonth({6, 7}) && !isWholeMonth({7, 8}) && !isWholeMonth({6, 6}) && !isSpan({5, 4}));

} // namespace pollen
