#pragma once

// What the calendar says beyond a single cell: the plants active in a half-month, and a
// plant's season and peak. Pure functions over the pollen table, and over any row of 24
// levels, so that made-up rows can be tried too; the phrases come from the words.

#include "dates.hpp"
#include "pollen_table.hpp"
#include "words.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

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

// The runs of active half-months in a year, January to December.
[[nodiscard]] std::vector<Span> seasonSpans(const Levels &levels);
// The peak: the runs at the row's highest level; none for a row never active.
[[nodiscard]] std::vector<Span> strongestSpans(const Levels &levels);

// What a half-month header says, its plants grouped by level, the strongest first:
// "1–15 април: силно – Брезови, Ясен; умерено – Дъб";
// "От първи до петнадесети април. Силна активност при Брезови и Ясен. Умерена активност при Дъб.".
[[nodiscard]] std::string periodPlantsText(int period, const Form &form);

// What a plant says of its year and of today (none outside the year):
// "Дъб: сезон 1 април – 15 юни, пик 16 април – 15 май; днес: силно";
// "Сезон от първи април до петнадесети юни, пик от шестнадесети април до петнадесети май,
// днес силна активност.".
[[nodiscard]] std::string seasonText(std::string_view name, const Levels &levels, int todayPeriod,
                                     const Form &form);
[[nodiscard]] std::string plantSeasonText(int row, int todayPeriod, const Form &form);

} // namespace pollen
