#include "overview.hpp"

#include "icalendar.hpp"
#include "ink.hpp"
#include "window_layout.hpp"

#include <algorithm>

namespace pollen {

namespace {

constexpr std::string_view noPlantActive = "няма активни растения";
constexpr std::string_view printedOn = "Отпечатано на ";
constexpr std::string_view yearMark = "\u00A0г.";
constexpr char fragmentValue = '=';
constexpr char fragmentSeparator = ',';
constexpr std::string_view onlyMineMark = ";only";

std::string plantCellWords(int period, int row, int level, bool today, const Form &form)
{
    const std::string when = cellDates(period, today, form);
    if (when.empty() || !isPlantRow(row))
        return {};
    const std::string name = listItem(plantName(row), form);
    // The eye reads the dates first, as in the strip; a voice hears the plant first, since a
    // listener moving down a column already knows the half-month.
    if (form.daysAsOrdinals)
        return name + std::string(form.cellPlant) + when + std::string(form.plantLevel) + levelWord(level);
    return when + std::string(form.cellPlant) + name + std::string(form.plantLevel) + levelWord(level);
}

} // namespace

std::vector<int> plantRows(PlantSet set)
{
    std::vector<int> rows;
    for (int row = 0; row < plantCount; ++row)
        if (holds(set, row))
            rows.push_back(row);
    return rows;
}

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
    if ((mine & allPlants) != noPlants)
        rows.push_back({-1, myPlantsName, strongestLevels(mine)});
    return rows;
}

std::string overviewCellWords(int period, int row, bool today, const Form &form)
{
    return plantCellWords(period, row, activityLevel(levelText(period, row)), today, form);
}

std::string myPlantsCellWords(int period, PlantSet mine, bool today, const Form &form)
{
    std::string text = cellDates(period, today, form);
    if (text.empty())
        return text;
    if (form.daysAsOrdinals)
        text = std::string(myPlantsName) + std::string(form.cellPlant) + text;
    text += form.cellPlant;
    return text + activeWords(period, mine, form);
}

std::string activeWords(int period, PlantSet set, const Form &form)
{
    // The strongest first, as a half-month's header lists them, then in the list's order.
    std::vector<ActivePlant> active = activePlants(period);
    std::erase_if(active, [set](const ActivePlant &plant) { return !holds(set, plant.row); });
    if (active.empty())
        return std::string(noPlantActive);
    std::string text;
    for (std::size_t i = 0; i < active.size(); ++i) {
        if (i > 0)
            text += form.nameSeparator;
        text += listItem(plantName(active[i].row), form) + std::string(form.plantLevel) + levelWord(active[i].level);
    }
    return text;
}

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

PartWords overviewRowWords(const OverviewRow &row, PlantSet mine, int todayPeriod)
{
    if (isPlantRow(row.row))
        return plantPartWords(row.row, todayPeriod);
    std::vector<std::string_view> names;
    for (const int plant : plantRows(mine))
        names.push_back(plantName(plant));
    return {std::string(myPlantsName), namesList(names, spoken) + '.', namesList(names, written)};
}

PartWords overviewCellPartWords(const OverviewRow &row, int period, PlantSet mine, int todayPeriod)
{
    const bool today = period == todayPeriod;
    if (isPlantRow(row.row))
        return {overviewCellWords(period, row.row, today, spoken), {}, overviewCellWords(period, row.row, today, written)};
    return {myPlantsCellWords(period, mine, today, spoken), {}, myPlantsCellWords(period, mine, today, written)};
}

std::string overviewFragment(const OverviewAddress &address)
{
    std::string text(overviewFragmentName);
    const std::vector<int> rows = plantRows(address.mine);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        text += i == 0 ? fragmentValue : fragmentSeparator;
        text += plantFileStem(rows[i]);
    }
    if (address.onlyMine && !rows.empty())
        text += onlyMineMark;
    return text;
}

std::optional<OverviewAddress> parseOverviewFragment(std::string_view fragment)
{
    if (fragment.substr(0, overviewFragmentName.size()) != overviewFragmentName)
        return std::nullopt;
    fragment.remove_prefix(overviewFragmentName.size());
    OverviewAddress address;
    if (fragment.size() >= onlyMineMark.size() && fragment.substr(fragment.size() - onlyMineMark.size()) == onlyMineMark) {
        address.onlyMine = true;
        fragment.remove_suffix(onlyMineMark.size());
    }
    if (fragment.empty())
        return address.onlyMine ? std::nullopt : std::optional<OverviewAddress>(address);
    if (fragment.front() != fragmentValue)
        return std::nullopt;
    fragment.remove_prefix(1);
    for (;;) {
        const std::size_t end = std::min(fragment.find(fragmentSeparator), fragment.size());
        const std::string_view stem = fragment.substr(0, end);
        int found = -1;
        for (int row = 0; row < plantCount; ++row)
            if (plantFileStem(row) == stem)
                found = row;
        if (found < 0 || holds(address.mine, found))
            return std::nullopt;
        address.mine = static_cast<PlantSet>(address.mine | plantBit(found));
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

std::string writtenDate(const Date &date)
{
    if (!isPeriod(periodOfDate(date)))
        return {};
    return dayAndMonth(date, written) + ' ' + std::to_string(date.year) + std::string(yearMark);
}

std::string dayAndMonth(const Date &date, const Form &form)
{
    return dayWords(date.day, form) + std::string(form.daySpace) + monthName(date.month - 1);
}

namespace print {

Box box(Part part, int left, int top, int width, int height, std::optional<Colour> fill, std::string text,
        bool centred, int points, bool bold, bool outlined)
{
    const Colour ink = inkFor(fill.value_or(paper), signInk);
    return {part, left, top, width, height, fill, std::move(text), centred, points, bold, ink, outlined};
}

namespace {

// A level's sign on its patch of paper, in the middle of its cell or swatch.
void addSign(std::vector<Box> &boxes, int left, int top, int width, int height, int level)
{
    const std::string_view sign = levelSign(level);
    if (sign.empty())
        return;
    const int chip = std::min(chipHeight(height), height - 2 * chipInset);
    boxes.push_back(box(Part::sign, left + chipInset, top + (height - chip) / 2, width - 2 * chipInset, chip, paper,
                        std::string(sign), true, signPoints, true, false));
}

} // namespace

std::string pageTitle(PlantSet mine)
{
    return std::string(programName) + std::string(spacedDash) +
           std::string(mine == noPlants ? overviewTitle : myPlantsName);
}

void addHeading(std::vector<Box> &boxes, std::string title, const Date &printed)
{
    const int width = sheetWidth - 2 * margin;
    boxes.push_back(box(Part::title, margin, margin, width, titleHeight, std::nullopt, std::move(title), false,
                        titlePoints, true, false));
    boxes.push_back(box(Part::printedOn, margin, margin + titleHeight, width, dateHeight, std::nullopt,
                        printedOnWords(printed), false, textPoints, false, false));
}

int addHeaders(std::vector<Box> &boxes, int top)
{
    for (int month = 0; month < monthCount; ++month)
        boxes.push_back(box(Part::monthHeader, columnLeft(month * periodsPerMonth), top, periodsPerMonth * cellWidth,
                            headerHeight, monthColour(month),
                            std::string(layout::monthNumerals[static_cast<std::size_t>(month)]), true, textPoints, true,
                            true));
    for (int period = 0; period < periodCount; ++period)
        boxes.push_back(box(Part::halfHeader, columnLeft(period), top + headerHeight, cellWidth, headerHeight,
                            stripeColour(period),
                            std::string(layout::halfMonthNumerals[static_cast<std::size_t>(period % periodsPerMonth)]),
                            true, textPoints, false, true));
    return top + 2 * headerHeight;
}

int addRows(std::vector<Box> &boxes, const std::vector<OverviewRow> &rows, int top, int height)
{
    for (const OverviewRow &row : rows) {
        boxes.push_back(box(Part::rowHeader, margin, top, nameWidth, height, std::nullopt, std::string(row.name),
                            false, textPoints, !isPlantRow(row.row), true));
        for (int period = 0; period < periodCount; ++period) {
            const int level = row.levels[static_cast<std::size_t>(period)];
            boxes.push_back(box(Part::cell, columnLeft(period), top, cellWidth, height, levelColour(period, level), {},
                                true, signPoints, true, true));
            addSign(boxes, columnLeft(period), top, cellWidth, height, level);
        }
        top += height;
    }
    return top;
}

int legendHeight(bool withMyPlants)
{
    return headerHeight + lineHeight * (withMyPlants ? 2 : 1);
}

void addLegend(std::vector<Box> &boxes, bool withMyPlants)
{
    int top = legendTopOnSheet(legendHeight(withMyPlants));
    boxes.push_back(box(Part::legendHeading, margin, top, nameWidth, headerHeight, std::nullopt,
                        std::string(legendHeadingCaption), false, textPoints, true, false));
    for (std::size_t k = 0; k < legend.size(); ++k) {
        const int left = margin + nameWidth + static_cast<int>(k) * (swatchWidth + legendCaptionWidth);
        // Stripe 0: a swatch stands for its level whatever the half-month.
        boxes.push_back(box(Part::legendSwatch, left, top, swatchWidth, headerHeight, legend[k].colour, {}, true,
                            textPoints, false, true));
        addSign(boxes, left, top, swatchWidth, headerHeight, legend[k].level);
        boxes.push_back(box(Part::legendCaption, left + swatchWidth, top, legendCaptionWidth, headerHeight,
                            std::nullopt, std::string(legend[k].caption), false, textPoints, false, false));
    }
    top += headerHeight;
    const int width = sheetWidth - 2 * margin;
    boxes.push_back(box(Part::note, margin, top, width, lineHeight, std::nullopt, std::string(halvesExplained), false,
                        textPoints, false, false));
    if (withMyPlants)
        boxes.push_back(box(Part::note, margin, top + lineHeight, width, lineHeight, std::nullopt,
                            std::string(myPlantsExplained), false, textPoints, false, false));
}

std::vector<Box> pageBoxes(PlantSet mine, const Date &printed)
{
    std::vector<Box> boxes;
    addHeading(boxes, pageTitle(mine), printed);
    const int rowsTop = addHeaders(boxes, chartTop);
    const std::vector<OverviewRow> rows = overviewRows(mine, mine != noPlants);
    const bool withMine = mine != noPlants;
    // The rows grow into the room above the legend, which stands at the sheet's foot.
    const int room = legendTopOnSheet(legendHeight(withMine)) - legendGap - rowsTop;
    const int height = std::clamp(room / std::max<int>(1, static_cast<int>(rows.size())), rowHeight, tallestRow);
    (void)addRows(boxes, rows, rowsTop, height);
    addLegend(boxes, withMine);
    return boxes;
}

int pageBottom(const std::vector<Box> &boxes)
{
    int bottom = 0;
    for (const Box &b : boxes)
        bottom = std::max(bottom, b.top + b.height);
    return bottom;
}

std::string millimetres(int tenths)
{
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10) + "mm";
}

} // namespace print

} // namespace pollen
