// The program's whole body of knowledge: the ten plants, in the order the list offers them,
// and each plant's pollen level in each of the 24 half-months of the year.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pollen {

inline constexpr int plantCount = 10;
inline constexpr int monthCount = 12;
inline constexpr int periodsPerMonth = 2;
inline constexpr int periodCount = monthCount * periodsPerMonth;

struct Plant {
    std::string_view name;
    // Twelve pairs of digits, one pair per month from January, separated by single blanks,
    // as a printed pollen calendar reads: first digit the month's first half, second its
    // second half. Each digit is a level "0" to "3".
    std::string_view levels;
};

// Stored in Bulgarian alphabetical order; the list shows them as they stand.
inline constexpr std::array<Plant, plantCount> plants{{
    {"Амброзия", "00 00 00 00 00 00 02 13 31 22 22 00"},
    {"Брезови", "00 01 22 33 21 11 00 00 00 00 00 00"},
    {"Дъб", "00 00 00 23 31 20 00 00 00 00 00 00"},
    {"Живовляк", "00 00 00 00 21 13 11 22 22 20 00 00"},
    {"Житни", "00 00 00 02 33 33 11 12 22 22 22 00"},
    {"Копривови", "00 00 00 00 02 33 11 22 22 00 00 00"},
    {"Липа", "00 00 00 00 02 31 22 00 00 00 00 00"},
    {"Пелин", "00 00 00 00 00 02 21 33 11 22 22 00"},
    {"Щир, лобода", "00 00 00 00 02 22 21 33 31 20 00 00"},
    {"Ясен", "00 00 01 32 00 00 00 00 00 00 00 00"},
}};

// Where the digit of a period stands in a plant's `levels` text: three characters per
// month (two digits and a blank), then one more for the second half.
[[nodiscard]] constexpr std::size_t levelOffset(int period) noexcept
{
    const auto p = static_cast<std::size_t>(period);
    return p / periodsPerMonth * (periodsPerMonth + 1) + p % periodsPerMonth;
}

inline constexpr std::size_t levelsLength = levelOffset(periodCount - 1) + 1;

[[nodiscard]] constexpr bool isPlantRow(int row) noexcept { return row >= 0 && row < plantCount; }
[[nodiscard]] constexpr bool isPeriod(int period) noexcept { return period >= 0 && period < periodCount; }

// The name of plant `row`; empty for a row that holds no plant.
[[nodiscard]] constexpr std::string_view plantName(int row) noexcept
{
    return isPlantRow(row) ? plants[static_cast<std::size_t>(row)].name : std::string_view{};
}

// The level of plant `row` in `period` as the table stores it: a one-digit text, "0" to "3".
// A row or period outside the table holds no entry, and its text is empty.
[[nodiscard]] constexpr std::string_view levelText(int period, int row) noexcept
{
    if (!isPlantRow(row) || !isPeriod(period))
        return {};
    return plants[static_cast<std::size_t>(row)].levels.substr(levelOffset(period), 1);
}

namespace detail {
constexpr bool levelsWellFormed(std::string_view levels) noexcept
{
    if (levels.size() != levelsLength)
        return false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool separator = i % (periodsPerMonth + 1) == periodsPerMonth;
        const char c = levels[i];
        if (separator ? c != ' ' : (c < '0' || c > '3'))
            return false;
    }
    return true;
}

constexpr bool tableWellFormed() noexcept
{
    for (const Plant &plant : plants)
        if (plant.name.empty() || !levelsWellFormed(plant.levels))
            return false;
    return true;
}
} // namespace detail

// Every column has one entry per plant (the table is rectangular by construction), and every
// entry is a single digit from "0" to "3".
static_assert(detail::tableWellFormed(), "every plant needs 24 levels, each a digit 0 to 3");
static_assert(levelText(13, 0) == "2" && levelText(13, 9) == "0");

} // namespace pollen
