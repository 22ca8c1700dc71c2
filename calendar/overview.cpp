/*
 * Turns a set of plants and the half-months' levels into an overview in three shapes: rows and
 * their words, an address fragment, and a printed page. Rows come from overviewRows, one for a
 * plant and a last one, numbered -1, for the user's own set; that -1 is what later code tests to
 * pick words, bold type and the second legend note. The fragment writer and parser mirror each
 * other, so a change to one needs the other. For print, sheetOf first fixes a sheet that the rows
 * fit, then heading, headers, rows and legend append plain boxes to one list. The functions share
 * constants but keep no state between calls.
 */
#include "overview.hpp"

#include "icalendar.hpp"
#include "ink.hpp"
#include "window_layout.hpp"

#include <algorithm>

namespace pollen {

namespace {

constexpr std::string_view noPlantActive = "няма активни растения";
constexpr std::string_view printedOn = "Отпечатано на ";
// The no-break space keeps the year and its "г." on one line.
constexpr std::string_view yearMark = "\u00A0г.";
constexpr char fragmentValue = '=';
constexpr char fragmentSeparator = ',';
constexpr std::string_view onlyMineMark = ";only";

// The level comes in from the caller, so this only orders the words. A period without dates or a
// row that is no plant gives an empty text.
std::string plantCellWords(int period, int row, int level, bool today, const Form &form)
{
    const std::string when = periodDates(period, form);
    if (when.empty() || !isPlantRow(row))
        return {};
    const std::string name = listItem(plantName(row), form);
    // The eye reads the dates first, as in the strip. A voice says first what a listener moving
    // down a column or along a row wants to know: the plant, whether it is today, its level;
    // the dates last, which the header has said already.
    if (form.daysAsOrdinals)
        return name + (today ? std::string(form.cellToday) : std::string()) + std::string(form.plantLevel) +
               levelWord(level) + std::string(form.cellPlant) + when;
    return cellDates(period, today, form) + std::string(form.cellPlant) + name + std::string(form.plantLevel) +
           levelWord(level);
}

} // namespace

// Rows come out ascending and none twice, the order plantsCalendar demands of its rows and the one
// the fragment lists its plants in.
std::vector<int> plantRows(PlantSet set)
{
    std::vector<int> rows;
    for (int row = 0; row < plantCount; ++row)
        if (holds(set, row))
            rows.push_back(row);
    return rows;
}

// The highest level any plant of the set reaches, half-month by half-month: plants at 1 and 3 in
// the same period give 3. An empty set leaves every level at zero.
Levels strongestLevels(PlantSet set)
{
    Levels strongest{};
    for (const int row : plantRows(set)) {
        const Levels levels = plantLevels(row);
        for (std::size_t period = 0; period < strongest.size(); ++period)
            strongest[period] = std::max(strongest[period], levels[period]);
    }
    return strongest;
}

std::vector<OverviewRow> overviewRows(PlantSet mine, bool onlyMine)
{
    std::vector<OverviewRow> rows;
    for (int row = 0; row < plantCount; ++row)
        if (!onlyMine || holds(mine, row))
            rows.push_back({row, plantName(row), plantLevels(row)});
    // The mask drops bits that stand for no plant, so a set holding only such bits gets no row of
    // its own. The row is added whether or not `onlyMine` is set.
    if ((mine & allPlants) != noPlants)
        rows.push_back({-1, myPlantsName, strongestLevels(mine)});
    return rows;
}

std::string overviewCellWords(int period, int row, bool today, const Form &form)
{
    return plantCellWords(period, row, activityLevel(levelText(period, row)), today, form);
}

// The set's cell names no level for the set as a whole; activeWords gives each active plant with
// its own level instead.
std::string myPlantsCellWords(int period, PlantSet mine, bool today, const Form &form)
{
    const std::string when = periodDates(period, form);
    if (when.empty())
        return when;
    // As in a plant's cell, a voice hears the name first and the dates last. The `cellPlant`
    // separator is used twice here, before the list of plants and before the dates.
    if (form.daysAsOrdinals)
        return std::string(myPlantsName) + (today ? std::string(form.cellToday) : std::string()) +
               std::string(form.cellPlant) + activeWords(period, mine, form) + std::string(form.cellPlant) + when;
    return cellDates(period, today, form) + std::string(form.cellPlant) + activeWords(period, mine, form);
}

std::string activeWords(int period, PlantSet set, const Form &form)
{
    // The strongest first, as a half-month's header lists them, then in the list's order.
    std::vector<ActivePlant> active = activePlants(period);
    // Filtering keeps the order of those that stay, so the strongest are still first.
    std::erase_if(active, [set](const ActivePlant &plant) { return !holds(set, plant.row); });
    if (active.empty())
        return std::string(noPlantActive);
    std::string text;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (i > 0)
            text += form.nameSeparator;
        text += listItem(plantName(active[i].row), form) + std::string(form.pairLevel) + levelWord(active[i].level);
    }
    return text;
}

// With no plants chosen the sentence speaks of all plants. A date that falls in no period gives an
// empty text, and that test comes before dayAndMonth, which does not check the date itself.
std::string todayInTheAirWords(const Date &date, PlantSet mine, const Form &form)
{
    const int period = periodOfDate(date);
    if (!isPeriod(period))
        return {};
    std::string text = std::string(todayInTheAir) + ", " + dayAndMonth(date, form) + std::string(form.cellPlant) +
                       activeWords(period, mine == noPlants ? allPlants : mine, form);
    if (form.sentences)
        text += '.';
    return text;
}

// A plant's row takes its words from plantPartWords; the set's row lists its plants and then what
// of them is in the air today.
PartWords overviewRowWords(const OverviewRow &row, PlantSet mine, int todayPeriod)
{
    if (isPlantRow(row.row))
        return plantPartWords(row.row, todayPeriod);
    std::vector<std::string_view> names;
    for (const int plant : plantRows(mine))
        names.push_back(plantName(plant));
    // A tap on the row's name tells what of them is in the air today, as each plant's name does.
    const auto words = [&](const Form &form) {
        std::string text = namesList(names, form);
        // A `todayPeriod` that is no period leaves just the names, without a word about today.
        if (isPeriod(todayPeriod))
            text += std::string(form.today) + activeWords(todayPeriod, mine, form);
        return form.sentences ? text + '.' : text;
    };
    return {std::string(myPlantsName), words(spoken), words(written)};
}

// A cell has no separate short name: the spoken words take the first place, the second stays
// empty, and the written ones come third.
PartWords overviewCellPartWords(const OverviewRow &row, int period, PlantSet mine, int todayPeriod)
{
    const bool today = period == todayPeriod;
    if (isPlantRow(row.row))
        return {overviewCellWords(period, row.row, today, spoken), {}, overviewCellWords(period, row.row, today, written)};
    return {myPlantsCellWords(period, mine, today, spoken), {}, myPlantsCellWords(period, mine, today, written)};
}

// Writes the fragment's name, then the plants' file stems in row order. Дъб alone with `onlyMine`
// set gives the name followed by "=dab;only"; an empty set gives the bare name.
std::string overviewFragment(const OverviewAddress &address)
{
    std::string text(overviewFragmentName);
    const std::vector<int> rows = plantRows(address.mine);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += i == 0 ? fragmentValue : fragmentSeparator;
        text += plantFileStem(rows[i]);
    }
    // The mark is dropped for an empty set, since the parser refuses it without plants, and the
    // screen shows every plant in that case anyway.
    if (address.onlyMine && !rows.empty())
        text += onlyMineMark;
    return text;
}

// Accepts what overviewFragment writes, with the stems in any order, and refuses the whole
// fragment on an unknown or repeated stem rather than keeping part of it.
std::optional<OverviewAddress> parseOverviewFragment(std::string_view fragment)
{
    if (fragment.substr(0, overviewFragmentName.size()) != overviewFragmentName)
        return std::nullopt;
    fragment.remove_prefix(overviewFragmentName.size());
    OverviewAddress address;
    // The mark is cut from the end before the stems are split; otherwise the last one would read
    // "dab;only" and match no plant.
    if (fragment.size() >= onlyMineMark.size() && fragment.substr(fragment.size() - onlyMineMark.size()) == onlyMineMark) {
        address.onlyMine = true;
        fragment.remove_suffix(onlyMineMark.size());
    }
    // The bare name is an address with no plants chosen; the bare name with the mark is refused.
    if (fragment.empty())
        return address.onlyMine ? std::nullopt : std::optional<OverviewAddress>(address);
    // This also refuses a longer word that merely begins with the fragment's name.
    if (fragment.front() != fragmentValue)
        return std::nullopt;
    fragment.remove_prefix(1);
    for (;;) {
        // Without a further separator `find` gives npos, and the minimum turns that into the end
        // of the text, so the last stem needs no case of its own.
        const std::size_t end = std::min(fragment.find(fragmentSeparator), fragment.size());
        const std::string_view stem = fragment.substr(0, end);
        int found = -1;
        for (int row = 0; row < plantCount; ++row)
            if (plantFileStem(row) == stem)
                found = row;
        // A plant already in the set means its stem came twice. An empty stem, as after the comma
        // in "=dab,", matches no plant and ends here too.
        if (found < 0 || holds(address.mine, found))
            return std::nullopt;
        address.mine = static_cast<PlantSet>(address.mine | plantBit(found));
        // Tested before the prefix is removed: at the last stem there is no separator left to
        // skip, and `end + 1` would be past the end.
        if (end == fragment.size())
            break;
        fragment.remove_prefix(end + 1);
    }
    return address;
}

std::string printedOnWords(const Date &date)
{
    if (!isPeriod(periodOfDate(date)))
        return {};
    return std::string(printedOn) + writtenDate(date);
}

// The period test serves as the date's check, made before dayAndMonth uses the month as an index.
std::string writtenDate(const Date &date)
{
    if (!isPeriod(periodOfDate(date)))
        return {};
    return dayAndMonth(date, written) + ' ' + std::to_string(date.year) + std::string(yearMark);
}

// Expects a date the caller has checked. Months count from 1 in a Date and from 0 in monthName,
// hence the subtraction.
std::string dayAndMonth(const Date &date, const Form &form)
{
    return dayWords(date.day, form) + std::string(form.daySpace) + monthName(date.month - 1);
}

// "Only mine" with nothing chosen keeps the general title, matching the rows that shownRows puts
// under it.
std::string_view overviewHeading(const OverviewAddress &shown)
{
    return shown.onlyMine && shown.mine != noPlants ? myPlantsName : overviewTitle;
}

namespace print {

namespace {

// A level's sign on its patch of paper, in the middle of its cell or swatch.
void addSign(std::vector<Box> &boxes, int left, int top, int width, int height, int level)
{
    // A level without a sign adds no box, so its cell shows the fill alone.
    const std::string_view sign = levelSign(level);
    if (sign.empty())
        return;
    // The patch is held to the cell's height less an inset above and below, so that in a low row
    // it still leaves the level's colour visible around it.
    const int chip = std::min(chipHeight(height), height - 2 * chipInset);
    boxes.push_back({.part = Part::sign,
                     .left = left + chipInset,
                     .top = top + (height - chip) / 2,
                     .width = width - 2 * chipInset,
                     .height = chip,
                     .fill = paper,
                     .text = std::string(sign),
                     .centred = true,
                     .points = signPoints,
                     .bold = true});
}

constexpr std::string_view printOf = "Печат на ";
constexpr std::string_view printAll = "Печат на всички растения";
constexpr std::string_view printMine = "Печат на моите растения";
constexpr std::string_view seasonOf = "сезона на ";

std::string sheetTitle(std::string_view shows)
{
    return std::string(programName) + std::string(spacedDash) + std::string(shows);
}

// The overview's rows as shown: "only mine" with none chosen shows every plant, as the screen does.
std::vector<OverviewRow> shownRows(const OverviewAddress &shown)
{
    return overviewRows(shown.mine, shown.onlyMine && shown.mine != noPlants);
}
bool withMyPlants(const std::vector<OverviewRow> &rows)
{
    // The set's row is the one whose number is no plant's, so the legend explains it exactly when
    // the chart has it.
    return std::any_of(rows.begin(), rows.end(), [](const OverviewRow &row) { return !isPlantRow(row.row); });
}

// Where the rows of the page's chart begin, under its headers.
constexpr int rowsTop = chartTop + 2 * headerHeight;

// Finds the sheet to lay out on and the scale that brings it down to the paper. If the least sheet
// were 2000 by 1000 and the paper 1000 by 1000, `shrink` is 0.5, the sheet 2000 by 2000 and the
// scale 0.5. Paper at least as large as the least sheet keeps scale 1. A size that is not positive
// falls back to A4.
Sheet sheetOf(Paper size, const std::vector<OverviewRow> &rows)
{
    if (size.width <= 0 || size.height <= 0)
        return a4Sheet;
    const int leastWidth = 2 * margin + leastChartWidth;
    // Sums what sheetBoxes stacks from top to foot, with rows at their lowest. A part added to the
    // page must be counted here as well, or the rows and the legend may collide.
    const int leastHeight = rowsTop + static_cast<int>(rows.size()) * rowHeight + legendGap +
                            legendHeight(withMyPlants(rows)) + margin;
    const double shrink = std::min({1.0, static_cast<double>(size.width) / leastWidth,
                                    static_cast<double>(size.height) / leastHeight});
    Sheet sheet;
    // The cast drops fractions, which could leave the sheet a tenth short of its least size; the
    // maximum restores it.
    sheet.width = std::max(leastWidth, static_cast<int>(size.width / shrink));
    sheet.height = std::max(leastHeight, static_cast<int>(size.height / shrink));
    // Worked out again from the sheet's whole tenths, so that the sheet shrunk never outgrows its paper.
    sheet.scale = std::min({1.0, static_cast<double>(size.width) / sheet.width,
                            static_cast<double>(size.height) / sheet.height});
    // Whole division: up to `periodCount - 1` tenths stay unused at the right edge, and the
    // columns remain equally wide.
    sheet.cellWidth = (sheet.width - 2 * margin - nameWidth) / periodCount;
    return sheet;
}

// The heading, the chart of `rows` grown into the room above the legend, which stands at the
// sheet's foot, and the legend.
std::vector<Box> sheetBoxes(std::string title, const std::vector<OverviewRow> &rows, const Date &printed, Paper size)
{
    const Sheet sheet = sheetOf(size, rows);
    std::vector<Box> boxes;
    addHeading(boxes, sheet, std::move(title), printed);
    const int top = addHeaders(boxes, sheet, chartTop);
    const bool withMine = withMyPlants(rows);
    // The legend is placed from the foot up, so the rows share what lies between the headers and
    // the gap above it.
    const int room = sheet.legendTop(legendHeight(withMine)) - legendGap - top;
    // Divides the room evenly: 900 tenths for 10 rows offer 90 each, then held between `rowHeight`
    // and `tallestRow`. The inner maximum avoids dividing by zero when there are no rows.
    const int height = std::clamp(room / std::max<int>(1, static_cast<int>(rows.size())), rowHeight, tallestRow);
    (void)addRows(boxes, sheet, rows, top, height);
    addLegend(boxes, sheet, withMine);
    return boxes;
}

} // namespace

Sheet sheetFor(Paper size, const OverviewAddress &shown)
{
    return sheetOf(size, shownRows(shown));
}

std::string pageTitle(const OverviewAddress &shown)
{
    return sheetTitle(overviewHeading(shown));
}

std::string plantPageTitle(int row)
{
    return isPlantRow(row) ? sheetTitle(plantName(row)) : std::string();
}

// Decides by the heading, so the command's name and the page's title agree on whose plants are
// printed. This relies on the two headings being different texts.
std::string printName(const OverviewAddress &shown)
{
    return std::string(overviewHeading(shown) == myPlantsName ? printMine : printAll);
}

std::string plantPrintName(int row)
{
    return isPlantRow(row) ? std::string(printOf) + std::string(seasonOf) + listItem(plantName(row), spoken) : std::string();
}

void addHeading(std::vector<Box> &boxes, const Sheet &sheet, std::string title, const Date &printed)
{
    boxes.push_back({.part = Part::title,
                     .left = margin,
                     .top = margin,
                     .width = sheet.textWidth(),
                     .height = titleHeight,
                     .text = std::move(title),
                     .points = titlePoints,
                     .bold = true});
    // The date's box is added even when printedOnWords returns nothing for an invalid date; it is
    // then empty and the layout below does not move.
    boxes.push_back({.part = Part::printedOn,
                     .left = margin,
                     .top = margin + titleHeight,
                     .width = sheet.textWidth(),
                     .height = dateHeight,
                     .text = printedOnWords(printed)});
}

// Two bands of headers: a month spans `periodsPerMonth` columns, and its halves stand beneath it,
// one column each. Both take their left edge from columnLeft, which keeps them in line with the
// cells.
int addHeaders(std::vector<Box> &boxes, const Sheet &sheet, int top)
{
    for (int month = 0; month < monthCount; ++month)
        boxes.push_back({.part = Part::monthHeader,
                         .left = sheet.columnLeft(month * periodsPerMonth),
                         .top = top,
                         .width = periodsPerMonth * sheet.cellWidth,
                         .height = headerHeight,
                         .fill = monthColour(month),
                         .text = std::string(layout::monthNumerals[static_cast<std::size_t>(month)]),
                         .centred = true,
                         .bold = true,
                         .outlined = true});
    for (int period = 0; period < periodCount; ++period) {
        // The remainder restarts the numbering in each month, so with two halves periods 6 and 7
        // take numerals 0 and 1.
        const auto half = static_cast<std::size_t>(period % periodsPerMonth);
        boxes.push_back({.part = Part::halfHeader,
                         .left = sheet.columnLeft(period),
                         .top = top + headerHeight,
                         .width = sheet.cellWidth,
                         .height = headerHeight,
                         .fill = stripeColour(period),
                         .text = std::string(layout::halfMonthNumerals[half]),
                         .centred = true,
                         .outlined = true});
    }
    // From `chartTop` this gives `rowsTop`, the figure sheetOf reckons with; the two must change
    // together.
    return top + 2 * headerHeight;
}

// Returns the bottom edge of the last row, or `top` itself when there are no rows.
int addRows(std::vector<Box> &boxes, const Sheet &sheet, const std::vector<OverviewRow> &rows, int top, int height)
{
    for (const OverviewRow &row : rows) {
        boxes.push_back({.part = Part::rowHeader,
                         .left = margin,
                         .top = top,
                         .width = nameWidth,
                         .height = height,
                         .text = std::string(row.name),
                         .bold = !isPlantRow(row.row),
                         .outlined = true});
        for (int period = 0; period < periodCount; ++period) {
            const int level = row.levels[static_cast<std::size_t>(period)];
            // The cell carries the colour and outline but no text; its sign is a separate box,
            // appended after it.
            boxes.push_back({.part = Part::cell,
                             .left = sheet.columnLeft(period),
                             .top = top,
                             .width = sheet.cellWidth,
                             .height = height,
                             .fill = levelColour(period, level),
                             .centred = true,
                             .points = signPoints,
                             .bold = true,
                             .outlined = true});
            addSign(boxes, sheet.columnLeft(period), top, sheet.cellWidth, height, level);
        }
        top += height;
    }
    return top;
}

// Must match what addLegend stacks: the heading's line, one note, and a second note when the
// user's own row is shown. The sheet's size and the legend's place both depend on it.
int legendHeight(bool withMyPlants)
{
    return headerHeight + lineHeight * (withMyPlants ? 2 : 1);
}

void addLegend(std::vector<Box> &boxes, const Sheet &sheet, bool withMyPlants)
{
    int top = sheet.legendTop(legendHeight(withMyPlants));
    boxes.push_back({.part = Part::legendHeading,
                     .left = margin,
                     .top = top,
                     .width = nameWidth,
                     .height = headerHeight,
                     .text = std::string(legendHeadingCaption),
                     .bold = true});
    for (std::size_t k = 0; k < legend.size(); ++k) {
        // Each entry takes a swatch and a caption side by side, so entry 2 starts two such pairs
        // to the right of the names' column.
        const int left = margin + nameWidth + static_cast<int>(k) * (swatchWidth + legendCaptionWidth);
        // Stripe 0: a swatch stands for its level whatever the half-month.
        boxes.push_back({.part = Part::legendSwatch,
                         .left = left,
                         .top = top,
                         .width = swatchWidth,
                         .height = headerHeight,
                         .fill = legend[k].colour,
                         .centred = true,
                         .outlined = true});
        addSign(boxes, left, top, swatchWidth, headerHeight, legend[k].level);
        boxes.push_back({.part = Part::legendCaption,
                         .left = left + swatchWidth,
                         .top = top,
                         .width = legendCaptionWidth,
                         .height = headerHeight,
                         .text = std::string(legend[k].caption)});
    }
    top += headerHeight;
    boxes.push_back({.part = Part::note,
                     .left = margin,
                     .top = top,
                     .width = sheet.textWidth(),
                     .height = lineHeight,
                     .text = std::string(halvesExplained)});
    if (withMyPlants)
        boxes.push_back({.part = Part::note,
                         .left = margin,
                         .top = top + lineHeight,
                         .width = sheet.textWidth(),
                         .height = lineHeight,
                         .text = std::string(myPlantsExplained)});
}

std::vector<Box> pageBoxes(const OverviewAddress &shown, const Date &printed, Paper size)
{
    return sheetBoxes(pageTitle(shown), shownRows(shown), printed, size);
}

// One plant's page uses the same layout with a single row, which can grow up to `tallestRow`, and
// its legend has no note on the user's own plants.
std::vector<Box> plantPageBoxes(int row, const Date &printed, Paper size)
{
    if (!isPlantRow(row))
        return {};
    return sheetBoxes(plantPageTitle(row), {{row, plantName(row), plantLevels(row)}}, printed, size);
}

// The lowest edge of any box, whatever their order in the list; 0 for an empty list.
int pageBottom(const std::vector<Box> &boxes)
{
    int bottom = 0;
    for (const Box &b : boxes)
        bottom = std::max(bottom, b.top + b.height);
    return bottom;
}

// Whole-number arithmetic keeps the tenth exact and the separator a point: 2105 becomes "210.5mm".
// Expects a length that is not negative.
std::string millimetres(int tenths)
{
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10) + "mm";
}

} // namespace print

} // namespace pollen
