#pragma once

// What the calendar says in words beyond a single cell: the half-month of a date, the plants
// active in a half-month, and a plant's season. Pure functions over the pollen table, and
// over any row of 24 levels, so that made-up rows can be tried too.

#include "pollen_table.hpp"

#include <array>
#include <string>
#include <vector>

namespace pollen {

struct Date {
    int year = 1;
    int month = 1; // 1 for January
    int day = 1;
};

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

// The half-month a date falls in: days 1 to 15 the first half, 16 to the month's end the
// second. A date that does not exist has none (-1).
[[nodiscard]] constexpr int periodOfDate(const Date &date) noexcept
{
    if (date.day < 1 || date.day > daysInMonth(date.year, date.month))
        return -1;
    return (date.month - 1) * periodsPerMonth + (date.day > firstHalfLastDay ? 1 : 0);
}

// The first day of a half-month, and its last in a common year.
[[nodiscard]] constexpr int firstDayOf(int period) noexcept
{
    return period % periodsPerMonth == 0 ? 1 : firstHalfLastDay + 1;
}
[[nodiscard]] constexpr int lastDayOf(int period) noexcept
{
    constexpr int commonYear = 1;
    return period % periodsPerMonth == 0 ? firstHalfLastDay : daysInMonth(commonYear, period / periodsPerMonth + 1);
}
// February's second half, whose last day depends on the year.
[[nodiscard]] constexpr bool endsFebruary(int period) noexcept
{
    return period == periodsPerMonth + 1;
}

static_assert(periodOfDate({2024, 2, 29}) == 3 && periodOfDate({2023, 2, 29}) == -1 &&
              periodOfDate({2026, 12, 31}) == periodCount - 1 && periodOfDate({2026, 4, 15}) == 6);

// A plant's level in each half-month, 0 to 3, read from the table as the painting reads it.
using Levels = std::array<int, periodCount>;
[[nodiscard]] Levels plantLevels(int row);

struct ActivePlant {
    int row = 0;
    int level = 0;
    bool operator==(const ActivePlant &) const = default;
};

// The plants active in `period`, the strongest first and then in the list's order.
[[nodiscard]] std::vector<ActivePlant> activePlants(int period);

// A run of consecutive half-months, first and last included.
struct Span {
    int first = 0;
    int last = 0;
    bool operator==(const Span &) const = default;
};

// The runs of active half-months in a year, January to December.
[[nodiscard]] std::vector<Span> seasonSpans(const Levels &levels);
// The runs at the row's highest level; none for a row never active.
[[nodiscard]] std::vector<Span> strongestSpans(const Levels &levels);

// "1 април – 15 юни"; a span ending with February ends on "28/29 февруари".
[[nodiscard]] std::string spanText(const Span &span);

// What a half-month header says: "1–15 април: Брезови – Силно, Ясен – Силно, Дъб – Умерено",
// or "1–15 януари: няма активни растения".
[[nodiscard]] std::string periodPlantsText(int period);

// What a plant says of its year and of today:
// "Дъб: 1 април – 15 юни; най-силно 16 април – 15 май; днес: Силно".
[[nodiscard]] std::string seasonText(std::string_view name, const Levels &levels, int todayPeriod);
[[nodiscard]] std::string plantSeasonText(int row, int todayPeriod);

// "Днес, 20 април – втора половина на април".
[[nodiscard]] std::string todayText(const Date &date);

// The same for a voice, with words where the written texts have a dash, a colon, a slash or a
// semicolon, which screen readers would name aloud.
// "от 1 до 15 април, Брезови силно, Ясен силно, Дъб умерено".
[[nodiscard]] std::string periodPlantsSpoken(int period);
// "активен от 1 април до 15 юни, най-силно от 16 април до 15 май, днес силно".
[[nodiscard]] std::string seasonSpoken(const Levels &levels, int todayPeriod);
[[nodiscard]] std::string plantSeasonSpoken(int row, int todayPeriod);
// "Днес, 20 април, втора половина на април".
[[nodiscard]] std::string todaySpoken(const Date &date);

} // namespace pollen
