#pragma once

// The allergist's sheet: the diary beside the calendar on one A4 page. The rows of my plants
// (or of every plant), then under the same 24 columns the diary's mean scores and days, the
// plants ranked by how they match, the days themselves and the legend. With no day recorded,
// a paper diary for the next four weeks under the plants' rows. Laid out in tenths of a
// millimetre, as the overview's sheet is; the page only draws the boxes.

#include "diary.hpp"
#include "overview.hpp"

#include <span>
#include <string>
#include <vector>

namespace pollen::print {

inline constexpr int coversHeight = 70;
inline constexpr int diaryChartTop = chartTop + coversHeight;
inline constexpr int diaryRowHeight = 70;
// The mean scores' rows: the number in the top of the cell, a bar under it as tall as the score
// is of its most.
inline constexpr int scoreRowHeight = 110;
inline constexpr int scoreNumberHeight = 40;
inline constexpr int daysRowHeight = 60;
inline constexpr int scorePoints = 7;
inline constexpr Colour barInk{0x000000};
inline constexpr int sectionGap = 40;
// The days, two tables side by side: the day, then its three scores.
inline constexpr int dayLineHeight = 46;
inline constexpr int dayPoints = 8;
inline constexpr int gridHeaderPoints = 7;
inline constexpr int dayColumnWidth = 400;
inline constexpr int dayScoreWidth = 150;
inline constexpr int dayTableWidth = dayColumnWidth + 3 * dayScoreWidth;
inline constexpr int dayTableGap = 160;
static_assert(2 * dayTableWidth + dayTableGap <= sheetWidth - 2 * margin, "two tables of days must fit the sheet");
// The paper diary: four weeks of days down the side, the questions across.
inline constexpr int blankDays = 28;
inline constexpr int leastBlankRow = 36;
inline constexpr int tallestBlankRow = 60;
inline constexpr int blankColumnWidth = periodCount * a4Sheet.cellWidth / diary::questionCount;
static_assert(diaryChartTop + 2 * headerHeight + mostRows * diaryRowHeight + sectionGap + headerHeight +
                      blankDays * leastBlankRow + 2 * lineHeight + legendGap + headerHeight + 2 * lineHeight <=
                  sheetHeight - margin,
              "the paper diary must fit under every plant's row");
static_assert(scoreNumberHeight < scoreRowHeight && scorePoints * tenthsPerPoint < scoreNumberHeight);

// "Календар за полени – Дневник на симптомите"
[[nodiscard]] std::string diaryPageTitle();
// "Дневникът обхваща дните от 1 април 2027 г. до 30 юни 2027 г.: 45 дни."
[[nodiscard]] std::string coversWords(std::span<const diary::Entry> entries);
// The sheet for the days of `entries`, printed on `printed`.
[[nodiscard]] std::vector<Box> diaryPageBoxes(PlantSet mine, std::span<const diary::Entry> entries, const Date &printed);

} // namespace pollen::print
