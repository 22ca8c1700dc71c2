#pragma once

// Every plant at a glance: the overview of all ten plants by half-months, the user's own set
// of plants ("my plants") with the strongest level of them in each half-month, and the printed
// page of it. The page, its print style and the desktop's print preview only draw and say what
// is laid out and worded here.

#include "dates.hpp"
#include "icalendar.hpp"
#include "ink.hpp"
#include "palette.hpp"
#include "part_words.hpp"
#include "period_painter.hpp"
#include "pollen_table.hpp"
#include "seasons.hpp"
#include "words.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pollen {

// A set of plants: bit `row` stands for plant `row`.
using PlantSet = std::uint16_t;
[[nodiscard]] constexpr PlantSet plantBit(int row) noexcept
{
    return isPlantRow(row) ? static_cast<PlantSet>(1U << static_cast<unsigned>(row)) : PlantSet{0};
}
inline constexpr PlantSet noPlants = 0;
inline constexpr PlantSet allPlants = static_cast<PlantSet>((1U << static_cast<unsigned>(plantCount)) - 1U);
[[nodiscard]] constexpr bool holds(PlantSet set, int row) noexcept
{
    return (set & plantBit(row)) != 0;
}
static_assert(plantCount <= 16 && holds(allPlants, plantCount - 1) && !holds(allPlants, plantCount));

// The rows of a set, in the list's order.
[[nodiscard]] std::vector<int> plantRows(PlantSet set);

// What the overview's parts are called, on the page and on the desktop.
inline constexpr std::string_view overviewTitle = "Всички растения";
inline constexpr std::string_view calendarViewTitle = "Календар за едно растение";
// The row of my plants bears the name of their calendar file.
inline constexpr std::string_view myPlantsName = myPlantsTitle;
inline constexpr std::string_view onlyMyPlantsCaption = "Само моите растения";
inline constexpr std::string_view clearMyPlantsCaption = "Изчистване на избора";
// A shared link shows its own set; the device keeps the user's until they change what is shown,
// or keep the link's with this.
inline constexpr std::string_view keepMyPlantsCaption = "Запазване като мои растения";
// Brings back what was just cleared or deleted.
inline constexpr std::string_view undoCaption = "Връщане";
inline constexpr std::string_view myPlantsCalendarCaption = "Добавяне на моите растения в календара";
inline constexpr std::string_view printCaption = "Печат";
// The desktop's menu item, which prints every plant.
inline constexpr std::string_view printAction = "Печат на всички растения…";
inline constexpr std::string_view programName = "Календар за полени";
// A hint under the overview for when no plant is chosen yet.
inline constexpr std::string_view chooseMyPlantsHint = "Отбележете растенията, към които сте чувствителни.";

// A sign of each level that reads without colour: in grey, on paper, and for those who do
// not tell magenta from red. Drawn in black, which reads on every colour of the calendar.
inline constexpr std::array<std::string_view, levelCount + 1> levelSigns{"", "+", "++", "+++"};
[[nodiscard]] constexpr std::string_view levelSign(int level) noexcept
{
    return level >= 0 && level <= levelCount ? levelSigns[static_cast<std::size_t>(level)] : std::string_view{};
}
inline constexpr Colour signInk{0x000000};
namespace detail {
constexpr bool signsTellLevelsApart() noexcept
{
    for (std::size_t a = 1; a < levelSigns.size(); ++a) {
        if (levelSigns[a].empty())
            return false;
        for (std::size_t b = 1; b < a; ++b)
            if (levelSigns[a] == levelSigns[b])
                return false;
    }
    return levelSigns[0].empty();
}
constexpr bool signInkReadsOnEveryLevel() noexcept
{
    for (const LegendEntry &entry : legend)
        if (contrastRatio(entry.colour, signInk) < textContrast)
            return false;
    return contrastRatio(palette::evenStripe, signInk) >= textContrast &&
           contrastRatio(palette::oddStripe, signInk) >= textContrast;
}
} // namespace detail
static_assert(detail::signsTellLevelsApart(), "each active level needs a sign of its own, no activity none");
static_assert(detail::signInkReadsOnEveryLevel(), "a sign must read on its cell's colour");

// The colour of a cell at `level` in `period`, as the painting gives it: the level's colour,
// or the half-month's stripe where there is no activity.
[[nodiscard]] constexpr Colour levelColour(int period, int level) noexcept
{
    const LegendEntry *entry = legendEntryFor(level);
    return entry != nullptr ? entry->colour : stripeColour(period);
}

// The overview on screen, in CSS pixels. With a finger for a pointer every target (a cell, a
// header, a plant's checkbox and name, a button) is at least 24 × 24 pixels; a cell grows to
// its widest where the screen has room, and at its narrowest the chart scrolls by itself.
namespace screen {
inline constexpr int leastTarget = 24;
// Where the pointer is a finger, every control (a link, a button, a checkbox with its label) is
// as large as WCAG 2.1's enhanced target size asks, in both orientations.
inline constexpr int fingerTarget = 44;
inline constexpr int nameWidth = 124;    // the plants' names, with their checkboxes
inline constexpr int narrowestCell = 28; // a phone's width: the chart scrolls sideways
inline constexpr int widestCell = 44;    // a desktop's
inline constexpr int headerHeight = 28;
inline constexpr int rowHeight = 32;
inline constexpr int checkboxSize = 24;
inline constexpr int widestScreen = 1280;
inline constexpr int widestChart = nameWidth + periodCount * widestCell;
static_assert(narrowestCell >= leastTarget && headerHeight >= leastTarget && rowHeight >= leastTarget &&
                  checkboxSize >= leastTarget && checkboxSize < rowHeight && nameWidth >= leastTarget,
              "every target of the overview must be at least 24 x 24 pixels");
static_assert(fingerTarget >= 44 && fingerTarget > leastTarget, "a finger's target is 44 x 44 pixels at the least");
static_assert(narrowestCell <= widestCell && widestChart <= widestScreen - 2 * leastTarget,
              "the chart at its widest must fit the widest screen whole");
} // namespace screen

// The strongest level of the plants of `set` in each half-month; 0 throughout for no plants.
[[nodiscard]] Levels strongestLevels(PlantSet set);

// One row of the overview: a plant, or "my plants".
struct OverviewRow {
    int row = -1; // the plant's row; -1 for "my plants"
    std::string_view name;
    Levels levels{};
};
// The rows the overview shows: every plant, or with `onlyMine` the plants of `mine` alone;
// "my plants" last whenever `mine` holds a plant.
[[nodiscard]] std::vector<OverviewRow> overviewRows(PlantSet mine, bool onlyMine);

// A cell of a plant's row: "1–15 април: Брезови – силно"; spoken "Брезови, силно, от първи до
// петнадесети април". Today's half-month is written after the dates, and said after the plant.
[[nodiscard]] std::string overviewCellWords(int period, int row, bool today, const Form &form);
// A cell of the row of my plants: "16–30 април: Брезови – силно, Житни – слабо", spoken
// "Моите растения, Брезови силно, Житни слабо, от шестнадесети до тридесети април"; with none
// of them active "…: няма активни растения".
[[nodiscard]] std::string myPlantsCellWords(int period, PlantSet mine, bool today, const Form &form);
// The plants of `set` active in `period` with their levels, the strongest first, then in the
// list's order: "Брезови – силно, Житни – слабо", spoken "Брезови силно, Житни слабо";
// "няма активни растения" for none.
[[nodiscard]] std::string activeWords(int period, PlantSet set, const Form &form);
// What is in the air today, for my plants (every plant when none is chosen): written "Днес, 20
// август: Амброзия – силно, Пелин – силно, Житни – умерено", spoken "Днес, двадесети август,
// Амброзия силно, Пелин силно, Житни умерено."; empty for a date that does not exist.
inline constexpr std::string_view todayInTheAir = "Днес";
[[nodiscard]] std::string todayInTheAirWords(const Date &date, PlantSet mine, const Form &form);
// A row header's words: the plant with its season, or my plants with their names and what of
// them is active today: "Брезови, Житни; днес: Житни – силно".
[[nodiscard]] PartWords overviewRowWords(const OverviewRow &row, PlantSet mine, int todayPeriod);
// A cell's words, for either kind of row; described by nothing more, since its name says all.
[[nodiscard]] PartWords overviewCellPartWords(const OverviewRow &row, int period, PlantSet mine, int todayPeriod);

// The set as the address keeps it, after "#": "overview" for the overview with no plant chosen,
// "overview=brezovi,dab" with them, plus ";only" when only they are shown.
inline constexpr std::string_view overviewFragmentName = "overview";
struct OverviewAddress {
    PlantSet mine = noPlants;
    bool onlyMine = false;
    bool operator==(const OverviewAddress &) const = default;
};
[[nodiscard]] std::string overviewFragment(const OverviewAddress &address);
// The address read back; none for a fragment that is not the overview's, an unknown plant, a
// plant named twice or anything else out of place.
[[nodiscard]] std::optional<OverviewAddress> parseOverviewFragment(std::string_view fragment);
// The overview's heading as it shows: "Всички растения", or "Моите растения" where only they are.
[[nodiscard]] std::string_view overviewHeading(const OverviewAddress &shown);

// The printed page, laid out in tenths of a millimetre from the sheet's top-left corner, so
// that the page's print style and the desktop's print preview put everything in the same place.
// The sheet is laid out for the paper it is printed on: the page's A4 portrait, or whatever the
// desktop's printer holds, portrait or landscape.
namespace print {
// A paper as the printer holds it, in tenths of a millimetre.
struct Paper {
    int width = 0;
    int height = 0;
};
inline constexpr Paper a4{2100, 2970};
inline constexpr int sheetWidth = a4.width;
inline constexpr int sheetHeight = a4.height;
inline constexpr int margin = 120;
inline constexpr int headerHeight = 70;
// A plant's row at its lowest; rows grow, up to `tallestRow`, where the sheet has room for it.
inline constexpr int rowHeight = 100;
inline constexpr int tallestRow = 160;
inline constexpr int titleHeight = 110;
inline constexpr int dateHeight = 70;
inline constexpr int chartTop = margin + titleHeight + dateHeight + 40;
inline constexpr int legendGap = 60;
// The legend: its swatches, each with its sign, and the caption beside it; under them a line
// on the half-months, and one on the row of my plants where it is shown.
inline constexpr int swatchWidth = 100;
inline constexpr int legendCaptionWidth = 300;
inline constexpr int lineHeight = 60;
// Points of the page's type: the title's, a cell's sign and every other line's.
inline constexpr int titlePoints = 20;
inline constexpr int signPoints = 9;
inline constexpr int textPoints = 10;
// A point in tenths of a millimetre, for a front end that sets type in the page's own units.
inline constexpr double tenthsPerPoint = 254.0 / 72.0;
// Text that is not centred stands this far inside its box.
inline constexpr int textInset = 15;
// The names' column is as wide as its longest text, "Моите растения" in bold, at 0.72 em a
// letter: DejaVu Serif Bold, the widest of Debian's fonts and fontconfig's serif where Times New
// Roman and Liberation Serif are missing, sets it at 0.68 em.
inline constexpr double nameLetterEm = 0.72;
namespace detail {
constexpr std::size_t longestName() noexcept
{
    std::size_t longest = std::max(characterCount(myPlantsName), characterCount(legendHeadingCaption));
    for (int row = 0; row < plantCount; ++row)
        longest = std::max(longest, characterCount(plantName(row)));
    return longest;
}
} // namespace detail
inline constexpr int nameWidth =
    static_cast<int>(static_cast<double>(detail::longestName()) * nameLetterEm * textPoints * tenthsPerPoint) + 1 +
    2 * textInset;
// The lines round the chart's cells, headers and swatches, in the signs' ink: on paper and in
// grey the stripes and levels are told apart by their edges, not only by their shades.
inline constexpr int lineWidth = 2;
inline constexpr Colour lineInk = signInk;
inline constexpr Colour paper{0xFFFFFF};
// A sign stands on a patch of paper in the middle of its cell: in grey, black on red reads at
// 2.5:1 and on magenta at 3.8:1, on paper at 21:1. The cell's colour shows above and below it.
inline constexpr int chipInset = 3;
inline constexpr int leastChipHeight = 28;
[[nodiscard]] constexpr int chipHeight(int height) noexcept
{
    return std::max(leastChipHeight, height * 3 / 10);
}
// A column at its narrowest still holds three signs with room on either side: a plus is 0.57 em
// wide in the program's serif (Liberation Serif, Times New Roman).
inline constexpr int narrowestCell = 61;
inline constexpr double plusEm = 0.57;
inline constexpr int mostRows = plantCount + 1;
inline constexpr int leastChartWidth = nameWidth + periodCount * narrowestCell;
inline constexpr int chartHeight = 2 * headerHeight + mostRows * rowHeight;
// Every sheet fills its page: its last line stands below this share of the page's height.
inline constexpr double filledShare = 0.70;
static_assert(3 * signPoints * tenthsPerPoint * plusEm < narrowestCell - 2 * chipInset, "three signs must fit a cell");
static_assert(signPoints * tenthsPerPoint < leastChipHeight + 6, "a sign's line must fit its patch of paper");
static_assert(nameWidth + static_cast<int>(legend.size()) * (swatchWidth + legendCaptionWidth) <= leastChartWidth,
              "the legend must fit under the chart");
namespace detail {
constexpr bool signsReadInGrey() noexcept
{
    return contrastRatio(greyOf(paper), greyOf(signInk)) >= textContrast;
}
} // namespace detail
static_assert(detail::signsReadInGrey(), "a sign must read on its patch of paper in grey");

// The sheet laid out for a paper: as large as the paper, its columns sharing the width the
// names leave, its legend at the foot. On a paper too small for the chart at its least, the
// sheet is as large as the chart needs, in the paper's proportions, and prints shrunk whole to
// `scale` of its size.
struct Sheet {
    int width = sheetWidth;
    int height = sheetHeight;
    int cellWidth = (sheetWidth - 2 * margin - nameWidth) / periodCount;
    double scale = 1.0;
    [[nodiscard]] constexpr int columnLeft(int period) const noexcept
    {
        return margin + nameWidth + period * cellWidth;
    }
    // A line of text across the sheet, from margin to margin.
    [[nodiscard]] constexpr int textWidth() const noexcept { return width - 2 * margin; }
    // Where a legend this tall begins, its last line at the foot of the sheet.
    [[nodiscard]] constexpr int legendTop(int legend) const noexcept { return height - margin - legend; }
};
inline constexpr Sheet a4Sheet{};
static_assert(a4Sheet.cellWidth >= narrowestCell, "the chart must fit A4 at its size");
static_assert(chartTop + chartHeight + legendGap + headerHeight + 2 * lineHeight <= sheetHeight - margin,
              "the chart and legend must fit one A4 sheet");
// The sheet of the overview's rows as `shown` on a paper of `size`; A4's for a paper of no size.
[[nodiscard]] Sheet sheetFor(Paper size, const OverviewAddress &shown);

enum class Part {
    title,
    printedOn,
    covers,
    monthHeader,
    halfHeader,
    rowHeader,
    cell,
    sign,
    legendHeading,
    legendSwatch,
    legendCaption,
    note,
    scoreHeader,
    scoreCell,
    scoreBar,
    heading,
    line,
    gridHeader,
    gridCell,
};
struct Box {
    Part part = Part::cell;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::optional<Colour> fill{}; // none: the paper shows
    std::string text{};           // the caption, or a cell's sign
    bool centred = false;
    int points = textPoints;
    bool bold = false;
    bool outlined = false; // drawn round with lineWidth in lineInk
    // The text's colour, which reads on the fill or the paper.
    [[nodiscard]] Colour ink() const noexcept { return inkFor(fill.value_or(paper), signInk); }
};
// The legend's lines under its swatches.
inline constexpr std::string_view halvesExplained = "I\u00A0– от 1 до 15 число; II\u00A0– от 16 число до края на месеца";
inline constexpr std::string_view myPlantsExplained = "Моите растения: най-силната степен сред тях във всяка половина на месеца";
// A sheet prints what the screen shows: the overview's rows as shown (every plant, with the row of
// my plants where any are chosen, or my plants alone), or the one plant on the calendar's screen.
// Its title, which names the print job and a PDF too: "Календар за полени – Всички растения",
// "… – Моите растения", "… – Дъб".
[[nodiscard]] std::string pageTitle(const OverviewAddress &shown);
[[nodiscard]] std::string plantPageTitle(int row);
// Every box of the sheet on a paper of `size`, in the order they are drawn, in its sheet's
// tenths; a plant's sheet is empty for no plant.
[[nodiscard]] std::vector<Box> pageBoxes(const OverviewAddress &shown, const Date &printed, Paper size = a4);
[[nodiscard]] std::vector<Box> plantPageBoxes(int row, const Date &printed, Paper size = a4);
// What a print button prints, said in its name: "Печат на всички растения", "Печат на моите
// растения", "Печат на сезона на Дъб".
[[nodiscard]] std::string printName(const OverviewAddress &shown);
[[nodiscard]] std::string plantPrintName(int row);
// Where the page's boxes end at the bottom: a front end that shows the page need show no more.
[[nodiscard]] int pageBottom(const std::vector<Box> &boxes);
// A length in tenths of a millimetre as a style sheet and an SVG take it: "210.0mm".
[[nodiscard]] std::string millimetres(int tenths);

// The parts each sheet is made of, for the sheets built on the overview's chart.
// A sheet's title and the date it was printed.
void addHeading(std::vector<Box> &boxes, const Sheet &sheet, std::string title, const Date &printed);
// The month and half-month headers over the 24 columns, from `top`; where they end.
[[nodiscard]] int addHeaders(std::vector<Box> &boxes, const Sheet &sheet, int top);
// The rows of the chart from `top`, each `height` tall; where they end.
[[nodiscard]] int addRows(std::vector<Box> &boxes, const Sheet &sheet, const std::vector<OverviewRow> &rows, int top,
                          int height);
// The legend's height, and the legend itself, its last line at the foot of the sheet.
[[nodiscard]] int legendHeight(bool withMyPlants);
void addLegend(std::vector<Box> &boxes, const Sheet &sheet, bool withMyPlants);
} // namespace print

// "Отпечатано на 19 декември 2026 г.", where no line breaks after the day or before "г.";
// empty for a date that does not exist.
[[nodiscard]] std::string printedOnWords(const Date &date);
// "19 декември 2026 г.", kept on one line; empty for a date that does not exist.
[[nodiscard]] std::string writtenDate(const Date &date);
// A day of its month as a form says it, with no year: "19 декември", "деветнадесети декември".
[[nodiscard]] std::string dayAndMonth(const Date &date, const Form &form);

} // namespace pollen
