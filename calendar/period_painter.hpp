// The program's behaviour: colour the legend when the window loads, and repaint the 24
// half-month cells from the pollen table whenever a plant is selected.
#pragma once

#include "calendar_view.hpp"
#include "palette.hpp"

#include <array>
#include <string_view>

namespace pollen {

inline constexpr int weakActivity = 1;
inline constexpr int moderateActivity = 2;
inline constexpr int strongActivity = 3;
inline constexpr int levelCount = 3; // the active levels, each with a swatch in the legend

// Swatch k of the legend shows level k + 1.
struct LegendEntry {
    int level;
    std::string_view caption;
    Colour colour;
};

inline constexpr std::array<LegendEntry, levelCount> legend{{
    {weakActivity, "Слабо", palette::weakLevel},
    {moderateActivity, "Умерено", palette::moderateLevel},
    {strongActivity, "Силно", palette::strongLevel},
}};
inline constexpr std::string_view legendHeadingCaption = "Легенда:";

// The legend entry of a level read from the table, or none for a level with no colour
// (0, or any number other than 1, 2 and 3).
[[nodiscard]] constexpr const LegendEntry *legendEntryFor(double level) noexcept
{
    for (const LegendEntry &entry : legend)
        if (level == entry.level)
            return &entry;
    return nullptr;
}

// The level a stored text stands for, as the painting reads it: the number at the start of
// the text (after blanks, as far as the characters still form a decimal number with sign,
// digits, one decimal point and exponent; no number reads 0), taken as a double. A number
// that converts to exactly 1, 2 or 3 is that level; any other, 0 included, is 0. Accepts any
// bytes; never throws.
[[nodiscard]] int activityLevel(std::string_view levelText) noexcept;

// Gives each legend swatch its level's colour, weakest first. The heading is left as it is.
void colourLegend(CalendarView &view);

// Repaints every cell for the selected plant: each cell is first reset to its stripe, then
// painted in its level's colour when the plant is active in that half-month. With no plant
// selected every cell keeps its stripe.
void paintPeriods(CalendarView &view);

} // namespace pollen
