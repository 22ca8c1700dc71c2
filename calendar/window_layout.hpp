#pragma once

// Where everything stands in the calendar window, in twips (1/1440 inch) from the top-left
// corner of the client area, and how twips become pixels. No Qt here: the layout is data.

#include "calendar/palette.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace pollen::layout {

inline constexpr int twipsPerInch = 1440;
// The dots per inch at which the layout was drawn, 15 twips to a pixel. A screen with other
// logical dots per inch (fonts set to 144 dpi, say) gets the same inches, so the captions,
// whose points grow with it, still fit.
inline constexpr int referenceDpi = 96;
inline constexpr int twipsPerPixel96 = twipsPerInch / referenceDpi;

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    constexpr bool operator==(const PixelRect &) const = default;
};

// Rounds to the nearest pixel, halves up; twips and dots per inch here are never negative.
[[nodiscard]] constexpr int toPixels(int twips, int dpi = referenceDpi) noexcept
{
    return static_cast<int>((2LL * twips * dpi + twipsPerInch) / (2LL * twipsPerInch));
}

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] constexpr int right() const noexcept { return left + width; }
    [[nodiscard]] constexpr int bottom() const noexcept { return top + height; }
    // Each edge is rounded on its own, so that neighbours which share an edge in twips share
    // it in pixels too: no gaps, and the overlaps of the rows stay.
    [[nodiscard]] constexpr PixelRect toPixels(int dpi = referenceDpi) const noexcept
    {
        const int l = layout::toPixels(left, dpi);
        const int t = layout::toPixels(top, dpi);
        return {l, t, layout::toPixels(right(), dpi) - l, layout::toPixels(bottom(), dpi) - t};
    }
};

inline constexpr TwipRect clientArea{0, 0, 6915, 5175};

inline constexpr TwipRect title{960, 0, 4575, 375};

// The strip: month headers over half-month headers over the cells, one row every 240 twips,
// each 255 high, so every row overlaps the next by 15.
inline constexpr int stripLeft = 300;
inline constexpr int periodWidth = 250;
inline constexpr int monthWidth = periodWidth * periodsPerMonth;
inline constexpr int stripRowHeight = 255;
inline constexpr int monthHeaderTop = 600;
inline constexpr int periodHeaderTop = 840;
inline constexpr int cellTop = 1080;

[[nodiscard]] constexpr TwipRect monthHeader(int month) noexcept
{
    return {stripLeft + monthWidth * month, monthHeaderTop, monthWidth, stripRowHeight};
}
[[nodiscard]] constexpr TwipRect periodHeader(int period) noexcept
{
    return {stripLeft + periodWidth * period, periodHeaderTop, periodWidth, stripRowHeight};
}
[[nodiscard]] constexpr TwipRect cell(int period) noexcept
{
    return {stripLeft + periodWidth * period, cellTop, periodWidth, stripRowHeight};
}

inline constexpr TwipRect plantList{240, 1800, 2295, 1200};

// The legend: the heading on top, then one swatch per level, 240 twips apart.
inline constexpr int legendLeft = 5640;
inline constexpr int legendTop = 1800;
inline constexpr int legendWidth = 1095;
inline constexpr int legendStep = 240;

[[nodiscard]] constexpr TwipRect legendHeading() noexcept
{
    return {legendLeft, legendTop, legendWidth, stripRowHeight};
}
[[nodiscard]] constexpr TwipRect swatch(int level) noexcept
{
    return {legendLeft, legendTop + legendStep * (level + 1), legendWidth, stripRowHeight};
}

inline constexpr TwipRect informationText{120, 3120, 6735, 1815};

// Today's mark, 9 by 7 pixels at 96 dpi, stands in the empty band between the strip and the
// list and legend, centred under today's cell, this far below the strip.
inline constexpr int markerWidth = 9 * twipsPerPixel96;
inline constexpr int markerHeight = 7 * twipsPerPixel96;
inline constexpr int markerGap = 4 * twipsPerPixel96;
inline constexpr int bandTop = cellTop + stripRowHeight;
inline constexpr int bandBottom = plantList.top < legendTop ? plantList.top : legendTop;
static_assert(toPixels(bandTop + markerGap) + toPixels(markerHeight) + 2 <= toPixels(bandBottom) &&
                  markerGap >= 2 * twipsPerPixel96,
              "today's mark stands at least 2 pixels clear of the strip and of the list");

static_assert(clientArea.toPixels() == PixelRect{0, 0, 461, 345});
static_assert(monthHeader(3).left == periodHeader(6).left && monthHeader(3).right() == cell(7).right(),
              "a month header spans its two half-months");
static_assert(cell(periodCount - 1).right() <= clientArea.right() && informationText.bottom() <= clientArea.bottom());
static_assert(cell(4).toPixels().left + cell(4).toPixels().width == cell(5).toPixels().left,
              "neighbouring cells tile without a gap");
static_assert(clientArea.toPixels(144) == PixelRect{0, 0, 692, 518} && toPixels(15) == 1);

// Every label of the window, in the order they are created. Roman numerals read aloud badly:
// the window announces each header by what it stands for, found from its role and index.
enum class LabelRole { Title, MonthHeader, PeriodHeader, LegendHeading, Swatch };
enum class Alignment { Centre, Left };

struct LabelRow {
    LabelRole role = LabelRole::Title;
    int index = 0; // the month, half-month or swatch it stands for; 0 for the title and heading
    TwipRect rect;
    std::string_view text;
    // Swatches start in the toolkit's own label colour; the legend colouring sets theirs.
    std::optional<Colour> background;
    Alignment alignment = Alignment::Centre;
};

// The caption follows the publisher's address, which the build supplies.
inline constexpr std::string_view windowCaption = "Биология - алергии, полени";
inline constexpr std::string_view titleText = "Биология - календар за полени";
inline constexpr std::array<std::string_view, monthCount> monthNumerals{
    "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
inline constexpr std::array<std::string_view, periodsPerMonth> halfMonthNumerals{"I", "II"};

inline constexpr std::size_t labelCount = 1 + monthCount + periodCount + 1 + levelCount;

namespace detail {
constexpr std::array<LabelRow, labelCount> makeLabelRows() noexcept
{
    std::array<LabelRow, labelCount> rows{};
    std::size_t n = 0;
    rows[n++] = {LabelRole::Title, 0, title, titleText, palette::oddStripe, Alignment::Centre};
    for (int m = 0; m < monthCount; ++m)
        rows[n++] = {LabelRole::MonthHeader, m, monthHeader(m), monthNumerals[static_cast<std::size_t>(m)],
                     monthColour(m), Alignment::Centre};
    for (int i = 0; i < periodCount; ++i)
        rows[n++] = {LabelRole::PeriodHeader, i, periodHeader(i),
                     halfMonthNumerals[static_cast<std::size_t>(i % periodsPerMonth)], stripeColour(i),
                     Alignment::Centre};
    rows[n++] = {LabelRole::LegendHeading, 0, legendHeading(), legendHeadingCaption,
                 palette::oddStripe, Alignment::Left};
    for (int k = 0; k < levelCount; ++k)
        rows[n++] = {LabelRole::Swatch, k, swatch(k), legend[static_cast<std::size_t>(k)].caption, std::nullopt,
                     Alignment::Left};
    return rows;
}
} // namespace detail

// Built at compile time: the window only walks the finished table.
inline constexpr std::array<LabelRow, labelCount> labelRows = detail::makeLabelRows();

} // namespace pollen::layout
