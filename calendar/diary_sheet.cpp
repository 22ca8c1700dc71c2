/*
 * Lays out the allergist's page as a flat list of positioned boxes and draws nothing itself.
 * `diaryPageBoxes` works down the page: each section's helper appends to the same vector from a
 * given top, and those that return a number give the top for what follows. The legend's place is
 * worked out before the sections under the chart, so it sets the lower limit for the last of them.
 * Recorded days lead to mean scores, plant matches and tables of days; with none, a blank diary to
 * fill in by hand takes their place. The order of the boxes matters, since a later one is drawn
 * over an earlier one.
 */
#include "diary_sheet.hpp"

#include "words.hpp"

#include <algorithm>
#include <cmath>

namespace pollen::print {

namespace {

constexpr std::string_view coversStart = "Дневникът обхваща дните от ";
// The four weeks in these words are `blankDays` (28) written out; nothing checks that the two
// agree, so change them together.
constexpr std::string_view blankCovers = "Празен дневник за четири седмици. Отбележете всеки ден по една оценка на въпрос.";
// These two legends repeat by hand the grades of `diary::severities` and `diary::medicationSteps`,
// shortened to fit one line each. A change of wording or order there has to be made here too.
constexpr std::string_view gradesExplained = "Симптоми: 0 няма, 1 леко, 2 умерено, 3 силно.";
constexpr std::string_view stepsExplained =
    "Лекарства: 0 без, 1 антихистамин, 2 кортикостероиден спрей за нос, 3 кортикостероид през устата.";

// The diary's sheet is A4's.
constexpr const Sheet &sheet = a4Sheet;

// The box is one line high and nothing here wraps the text, so a caller moves its top by
// `lineHeight` for each line and keeps every sentence short enough for the sheet's width.
Box textLine(Part part, int top, std::string text, bool bold = false)
{
    return {.part = part,
            .left = margin,
            .top = top,
            .width = sheet.textWidth(),
            .height = lineHeight,
            .text = std::move(text),
            .bold = bold};
}

// A row of the 24 columns under the chart, headed `name`: `text` of each half-month, with a
// bar as tall as `share` (0 to 1) of the room under the text where `share` is given.
int addScoreRow(std::vector<Box> &boxes, int top, int height, std::string_view name,
                const std::array<std::string, periodCount> &text, const std::array<double, periodCount> *share)
{
    // The name on the line of the numbers, the row's edge round all of it.
    const int line = share ? scoreNumberHeight : height;
    // The name and the row's edge are two boxes: the text sits only as high as the numbers beside
    // it, while the outline after it takes the full height of the row.
    boxes.push_back({.part = Part::scoreHeader,
                     .left = margin,
                     .top = top,
                     .width = nameWidth,
                     .height = line,
                     .text = std::string(name),
                     .bold = true});
    boxes.push_back(
        {.part = Part::gridCell, .left = margin, .top = top, .width = nameWidth, .height = height, .outlined = true});
    for (int period = 0; period < periodCount; ++period) {
        const auto at = static_cast<std::size_t>(period);
        const int left = sheet.columnLeft(period);
        boxes.push_back({.part = Part::scoreCell,
                         .left = left,
                         .top = top,
                         .width = sheet.cellWidth,
                         .height = line,
                         .text = text[at],
                         .centred = true,
                         .points = scorePoints});
        if (share) {
            // What is left for a bar once the number's line and an inset above and below are taken
            // off.
            const int room = height - scoreNumberHeight - 2 * chipInset;
            // The clamp keeps a share outside 0 to 1 from running into the number or out of the
            // cell. A mean of 1.5 out of 3 is a share of 0.5, so the bar fills half the room.
            const int bar = static_cast<int>(std::lround(std::clamp((*share)[at], 0.0, 1.0) * room));
            // A height of 0 gets no box. The bar stands one inset above the cell's bottom edge and
            // grows upwards; at a full share its top is one inset below the number's line.
            if (bar > 0)
                boxes.push_back({.part = Part::scoreBar,
                                 .left = left + 2 * chipInset,
                                 .top = top + height - chipInset - bar,
                                 .width = sheet.cellWidth - 4 * chipInset,
                                 .height = bar,
                                 .fill = barInk,
                                 .centred = true,
                                 .points = scorePoints});
        }
        // The cell's edge, drawn last so that no bar covers it.
        boxes.push_back({.part = Part::gridCell,
                         .left = left,
                         .top = top,
                         .width = sheet.cellWidth,
                         .height = height,
                         .centred = true,
                         .points = scorePoints,
                         .outlined = true});
    }
    // The row's bottom edge is the next row's top, so the rows join without a gap.
    return top + height;
}

// Expects one entry a day, as `diaryPageBoxes` passes them, or the counts of days would be too
// high.
int addScores(std::vector<Box> &boxes, std::span<const diary::Entry> entries, int top)
{
    const auto summaries = diary::halfMonthSummaries(entries);
    std::array<std::string, periodCount> symptoms;
    std::array<std::string, periodCount> medication;
    std::array<std::string, periodCount> days;
    std::array<double, periodCount> symptomShare{};
    std::array<double, periodCount> medicationShare{};
    for (std::size_t at = 0; at < summaries.size(); ++at) {
        // A half-month without days keeps empty texts and a share of 0, so its cells stay blank.
        // Writing its zero mean would look like days recorded without symptoms.
        if (summaries[at].days == 0)
            continue;
        symptoms[at] = diary::scoreWords(summaries[at].symptoms);
        medication[at] = diary::scoreWords(summaries[at].medication);
        days[at] = std::to_string(summaries[at].days);
        symptomShare[at] = summaries[at].symptoms / diary::mostGrade;
        medicationShare[at] = summaries[at].medication / diary::mostGrade;
    }
    top = addScoreRow(boxes, top, scoreRowHeight, diary::symptomScoreCaption, symptoms, &symptomShare);
    top = addScoreRow(boxes, top, scoreRowHeight, diary::medicationScoreCaption, medication, &medicationShare);
    // Without shares the number's box takes the row's whole height and no bars are drawn.
    return addScoreRow(boxes, top, daysRowHeight, diary::daysCaption, days, nullptr);
}

// The number of entries is taken as the number of days, so `entries` must already hold one a day.
int addMatches(std::vector<Box> &boxes, std::span<const diary::Entry> entries, PlantSet mine, int top)
{
    boxes.push_back(textLine(Part::heading, top, std::string(diary::matchHeading), true));
    top += lineHeight;
    const std::vector<diary::PlantMatch> matches = diary::plantMatches(entries, mine);
    // Below 15 days `plantMatches` gives nothing, so this sentence stands where the ranking would
    // be. With enough days but no plant having days both in and out of season, the notes follow
    // the heading directly.
    if (static_cast<int>(entries.size()) < diary::leastDaysToMatch) {
        boxes.push_back(textLine(Part::line, top, diary::tooFewDaysWords(static_cast<int>(entries.size()))));
        top += lineHeight;
    }
    // The numbering relies on `plantMatches` returning the best match first.
    int rank = 1;
    for (const diary::PlantMatch &match : matches) {
        boxes.push_back(textLine(Part::line, top, std::to_string(rank++) + ". " + diary::matchWords(match)));
        top += lineHeight;
    }
    for (const std::string_view sentence : {diary::matchNotDiagnosis, diary::matchAskAllergist}) {
        boxes.push_back(textLine(Part::note, top, std::string(sentence)));
        top += lineHeight;
    }
    return top;
}

// The days, most recent first, in two tables side by side, as many as fit above `bottom`.
void addDays(std::vector<Box> &boxes, std::span<const diary::Entry> entries, int top, int bottom)
{
    boxes.push_back(textLine(Part::heading, top, std::string(diary::recordedDaysCaption), true));
    top += lineHeight;
    // One line goes to the column heads. With 500 free, 500 / 46 gives 10 lines, so 9 days a table
    // and at most 18 in both.
    const int perTable = (bottom - top) / dayLineHeight - 1;
    if (perTable <= 0)
        return;
    // The order of these heads must be that of `cells` below, as both are placed by the same
    // index.
    const std::array<std::string_view, 4> heads{diary::dayQuestion, diary::symptomScoreCaption,
                                                diary::medicationScoreCaption, diary::combinedScoreCaption};
    const std::vector<diary::Entry> days = diary::byDate(entries);
    // Older days that do not fit are left out here, though the means and the line of dates covered
    // still count them.
    const int shown = std::min(static_cast<int>(days.size()), 2 * perTable);
    // The second table appears only when the first is full and days remain: with 9 a table and 12
    // days, it holds 3.
    for (int table = 0; table < 2 && table * perTable < shown; ++table) {
        const int left = margin + table * (dayTableWidth + dayTableGap);
        const auto column = [&](int n) { return n == 0 ? left : left + dayColumnWidth + (n - 1) * dayScoreWidth; };
        const auto width = [](int n) { return n == 0 ? dayColumnWidth : dayScoreWidth; };
        for (int n = 0; n < static_cast<int>(heads.size()); ++n)
            boxes.push_back({.part = Part::gridHeader,
                             .left = column(n),
                             .top = top,
                             .width = width(n),
                             .height = dayLineHeight,
                             .text = std::string(heads[static_cast<std::size_t>(n)]),
                             .centred = n > 0,
                             .points = dayPoints,
                             .bold = true,
                             .outlined = true});
        for (int k = 0; k < perTable && table * perTable + k < shown; ++k) {
            // `byDate` sorts oldest first, so the index counts back from the end. With 12 days and
            // 9 a table, the second table starts at 12 - 1 - 9 = 2, the third oldest day.
            const diary::Entry &entry = days[days.size() - 1 - static_cast<std::size_t>(table * perTable + k)];
            // The medication score is the chosen step itself, so it is written as a whole number;
            // the other two carry the symptoms' mean and need decimals.
            const std::array<std::string, 4> cells{
                writtenDate(entry.date), diary::scoreWords(diary::symptomScore(entry).value()),
                std::to_string(entry.answers[diary::medicationQuestion]),
                diary::scoreWords(diary::combinedScore(entry).value())};
            const int rowTop = top + (k + 1) * dayLineHeight;
            for (int n = 0; n < static_cast<int>(cells.size()); ++n)
                boxes.push_back({.part = Part::gridCell,
                                 .left = column(n),
                                 .top = rowTop,
                                 .width = width(n),
                                 .height = dayLineHeight,
                                 .text = cells[static_cast<std::size_t>(n)],
                                 .centred = n > 0,
                                 .points = dayPoints,
                                 .outlined = true});
        }
    }
}

// Four weeks from the day printed: a row a day, a column a question, every cell empty.
void addPaperDiary(std::vector<Box> &boxes, const Date &printed, int top, int bottom)
{
    // The free height is shared among the 28 rows, rounded down: 1400 gives rows of 50, and
    // anything from 1680 up stays at 60. The lower clamp could push rows past `bottom`; the
    // header's `static_assert` reserves room for 28 rows of the least height.
    const int rowHeight = std::clamp((bottom - top - headerHeight) / blankDays, leastBlankRow, tallestBlankRow);
    boxes.push_back({.part = Part::gridHeader,
                     .left = margin,
                     .top = top,
                     .width = nameWidth,
                     .height = headerHeight,
                     .text = std::string(diary::dayQuestion),
                     .points = dayPoints,
                     .bold = true,
                     .outlined = true});
    // The questions start at the chart's first column and share the width of its 24 columns, so
    // the table lines up with the rows above.
    const auto questionLeft = [](int q) { return sheet.columnLeft(0) + q * blankColumnWidth; };
    for (int q = 0; q < diary::questionCount; ++q)
        boxes.push_back({.part = Part::gridHeader,
                         .left = questionLeft(q),
                         .top = top,
                         .width = blankColumnWidth,
                         .height = headerHeight,
                         .text = std::string(diary::questions[static_cast<std::size_t>(q)].shortName),
                         .centred = true,
                         .points = gridHeaderPoints,
                         .bold = true,
                         .outlined = true});
    Date date = printed;
    for (int d = 0; d < blankDays; ++d, date = nextDay(date)) {
        const int rowTop = top + headerHeight + d * rowHeight;
        boxes.push_back({.part = Part::gridCell,
                         .left = margin,
                         .top = rowTop,
                         .width = nameWidth,
                         .height = rowHeight,
                         .text = dayAndMonth(date, written),
                         .points = dayPoints,
                         .outlined = true});
        for (int q = 0; q < diary::questionCount; ++q)
            boxes.push_back({.part = Part::gridCell,
                             .left = questionLeft(q),
                             .top = rowTop,
                             .width = blankColumnWidth,
                             .height = rowHeight,
                             .centred = true,
                             .points = dayPoints,
                             .outlined = true});
    }
}

} // namespace

std::string diaryPageTitle()
{
    return std::string(programName) + std::string(spacedDash) + std::string(diary::diaryTitle);
}

// Takes entries in any order. The dates are the first and last recorded, but the count is of
// recorded days, not of the span: 1, 3 and 10 May give a range of ten days and "3 дни".
std::string coversWords(std::span<const diary::Entry> entries)
{
    const std::vector<diary::Entry> days = diary::byDate(entries);
    if (days.empty())
        return std::string(blankCovers);
    const int count = static_cast<int>(days.size());
    return std::string(coversStart) + writtenDate(days.front().date) + " до " + writtenDate(days.back().date) + ": " +
           std::to_string(count) + (count == 1 ? " ден." : " дни.");
}

std::vector<Box> diaryPageBoxes(PlantSet mine, std::span<const diary::Entry> entries, const Date &printed)
{
    std::vector<Box> boxes;
    addHeading(boxes, sheet, diaryPageTitle(), printed);
    boxes.push_back(textLine(Part::covers, margin + titleHeight + dateHeight, coversWords(entries)));
    // Rows, legend height and legend must all get this same value, or the space kept for the
    // legend would not match what is drawn.
    const bool withMine = mine != noPlants;
    const int rowsTop = addHeaders(boxes, sheet, diaryChartTop);
    int top = addRows(boxes, sheet, overviewRows(mine, withMine), rowsTop, diaryRowHeight);
    const int legendTop = sheet.legendTop(legendHeight(withMine));
    // Sorted and reduced to one entry a day once, because the sections below count entries as
    // days.
    const std::vector<diary::Entry> days = diary::byDate(entries);
    if (days.empty()) {
        top += sectionGap;
        // Measured up from the legend: the gap, then two lines for the explanations of the grades,
        // which the blank table must stay above.
        const int notesTop = legendTop - legendGap - 2 * lineHeight;
        addPaperDiary(boxes, printed, top, notesTop);
        boxes.push_back(textLine(Part::note, notesTop, std::string(gradesExplained)));
        boxes.push_back(textLine(Part::note, notesTop + lineHeight, std::string(stepsExplained)));
    } else {
        // No gap before the scores, so their columns continue the chart's half-months.
        top = addScores(boxes, days, top);
        top = addMatches(boxes, days, mine, top + sectionGap);
        // Placed last because the matches vary in number; the tables of days take whatever height
        // remains.
        addDays(boxes, days, top + sectionGap, legendTop - legendGap);
    }
    addLegend(boxes, sheet, withMine);
    return boxes;
}

} // namespace pollen::print
