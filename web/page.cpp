#include "web/page.hpp"

#include "calendar/calendar_view.hpp"
#include "calendar/diary.hpp"
#include "calendar/information_text.hpp"
#include "calendar/ink.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/overview.hpp"
#include "calendar/part_words.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include "web/compact_style.hpp"
#include "web/depfile.hpp"
#include "web/sha256.hpp"
#include "web/site_files.hpp"

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#ifndef POLLEN_PUBLISHER_ADDRESS
#error "the build names the publisher's address (cmake/PollenCommon.cmake)"
#endif

namespace pollen::web {

namespace {

// The page's text colour before any scheme is known: the light scheme's. The page asks the core
// again for every ink once it knows its own.
constexpr Colour lightPageText{0x000000};


// The narrow layout's grid: the title in the first row, then each half of the year in four rows
// (months, half-months, cells, today's mark), then the list beside the legend.
constexpr int halfYear = periodCount / 2;
constexpr int stripRows = 4;
constexpr int legendRow = 2 + 2 * stripRows;
constexpr int stripRow(int period, int row) { return 2 + period / halfYear * stripRows + row; }
constexpr int stripColumn(int period) { return period % halfYear + 1; }
// Beside the list: the legend's heading and its swatches, and one row more, so that the list
// shows five plants; the list takes seven columns of twelve, the legend the rest. Below them the
// words under the window, then the text.
constexpr int listRows = 1 + levelCount + 1;
constexpr int listColumns = 7;
constexpr int wordsRow = legendRow + listRows;
constexpr int textRow = wordsRow + 1;
// Today's mark with room above and below it.
constexpr int markRowHeight = 16; // px
static_assert(stripRow(periodCount - 1, stripRows - 1) + 1 == legendRow && listColumns < halfYear);

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string attribute(std::string_view name, std::string_view value)
{
    return ' ' + std::string(name) + "=\"" + escaped(value) + '"';
}

std::string placed(const layout::TwipRect &twips)
{
    const layout::PixelRect r = twips.toPixels();
    return "--left: " + std::to_string(r.left) + "px; --top: " + std::to_string(r.top) + "px; --width: " +
           std::to_string(r.width) + "px; --height: " + std::to_string(r.height) + "px;";
}

std::string inStrip(int row, int column, int span = 1)
{
    return " --strip-row: " + std::to_string(row) + "; --strip-column: " + std::to_string(column) + " / span " +
           std::to_string(span) + ";";
}

std::string painted(Colour background)
{
    const std::string ink = hexColour(inkFor(background, lightPageText));
    return " background-color: " + hexColour(background) + "; color: " + ink + "; border-color: " + ink + ";";
}

// The colours that the window's load gives the cells and the swatches.
class LoadView final : public CalendarView {
public:
    [[nodiscard]] int selectedRow() const override { return -1; }
    [[nodiscard]] std::string_view levelText(int period, int row) const override
    {
        return pollen::levelText(period, row);
    }
    void setCellColour(int period, Colour colour) override
    {
        if (isPeriod(period))
            m_cells[static_cast<std::size_t>(period)] = colour;
    }
    void setSwatchColour(int swatch, Colour colour) override
    {
        if (swatch >= 0 && swatch < levelCount)
            m_swatches[static_cast<std::size_t>(swatch)] = colour;
    }

    std::array<Colour, periodCount> m_cells{};
    std::array<Colour, levelCount> m_swatches{};
};

std::string roleClass(layout::LabelRole role)
{
    switch (role) {
    case layout::LabelRole::Title: return "title";
    case layout::LabelRole::MonthHeader: return "month";
    case layout::LabelRole::PeriodHeader: return "half";
    case layout::LabelRole::LegendHeading: return "legendHeading";
    case layout::LabelRole::Swatch: return "swatch";
    }
    return {};
}

struct Page {
    std::string window; // the elements of the calendar's area
    std::string style;  // where they stand, and their colours at load
};

Page makePage()
{
    LoadView load;
    colourLegend(load);
    paintPeriods(load);

    Page page;
    std::string &html = page.window;
    std::string &style = page.style;
    style += "/* Written by the build from the calendar's core: where everything stands at 96 dpi, and its colours at load. */\n";
    // What stands on the window's own ground (today's mark, and the words under the strip on a
    // narrow screen) takes this ink; the page sets it again for its scheme.
    style += ".window { " + placed(layout::clientArea) + " background-color: " + hexColour(palette::windowBackground) +
             "; --window-ink: " + hexColour(inkFor(palette::windowBackground, lightPageText)) + "; }\n";

    for (std::size_t n = 0; n < layout::labelRows.size(); ++n) {
        const layout::LabelRow &row = layout::labelRows[n];
        const std::string id = "label-" + std::to_string(n);
        html += "<div class=\"label " + roleClass(row.role) + "\" id=\"" + id + "\"";
        std::string rule = placed(row.rect);
        rule += row.alignment == layout::Alignment::Centre ? " text-align: center;" : " text-align: left;";
        switch (row.role) {
        case layout::LabelRole::MonthHeader: {
            // A header is announced by what it stands for, not by its numeral. Its written words
            // are for the line under the window, not a tooltip, which a browser would read out.
            const PartWords words = monthHeaderWords(row.index);
            html += attribute("role", "img") + attribute("aria-label", words.name) +
                    attribute("data-written", words.tooltip);
            const int first = row.index * periodsPerMonth;
            rule += inStrip(stripRow(first, 0), stripColumn(first), periodsPerMonth);
            break;
        }
        case layout::LabelRole::PeriodHeader: {
            // Named by its days and plants, described by its half-month, as a cell is (the
            // desktop's description and name the other way round): a screen reader's browse
            // mode reads names only, and a header must say its plants there too.
            const PartWords words = halfHeaderWords(row.index);
            html += attribute("role", "img") + attribute("aria-label", words.description) +
                    attribute("title", words.tooltip) + attribute("aria-description", words.name);
            rule += inStrip(stripRow(row.index, 1), stripColumn(row.index));
            break;
        }
        case layout::LabelRole::Swatch:
            rule += " --legend-row: " + std::to_string(legendRow + 1 + row.index) + ";";
            break;
        case layout::LabelRole::LegendHeading:
            rule += " --legend-row: " + std::to_string(legendRow) + ";";
            break;
        case layout::LabelRole::Title:
            break;
        }
        const std::optional<Colour> background =
            row.role == layout::LabelRole::Swatch ? load.m_swatches[static_cast<std::size_t>(row.index)] : row.background;
        if (background)
            rule += painted(*background);
        (html += '>') += escaped(row.text) + "</div>\n";
        style += "#" + id + " { " + rule + " }\n";
    }

    for (int period = 0; period < periodCount; ++period) {
        const std::string id = "cell-" + std::to_string(period);
        const PartWords words = cellPartWords(period, -1, -1);
        html += "<div class=\"cell\" id=\"" + id + "\"" + attribute("role", "img") + attribute("aria-label", words.name) +
                attribute("title", words.tooltip) + attribute("aria-description", words.description) + "></div>\n";
        style += "#" + id + " { " + placed(layout::cell(period)) + inStrip(stripRow(period, 2), stripColumn(period)) +
                 painted(load.m_cells[static_cast<std::size_t>(period)]) + " }\n";
    }

    // Today's mark: its place under each half-month; the page says which.
    // No title: Firefox would give its written words, digits and all, as the spoken
    // description. The page keeps them for the words under the window.
    html += "<div class=\"today\"" + attribute("role", "img") + " hidden></div>\n";
    const int markerWidth = layout::toPixels(layout::markerWidth);
    const int markerHeight = layout::toPixels(layout::markerHeight);
    style += ".today { --width: " + std::to_string(markerWidth) + "px; --height: " + std::to_string(markerHeight) +
             "px; --top: " + std::to_string(layout::toPixels(layout::bandTop + layout::markerGap)) + "px; }\n";
    for (int period = 0; period < periodCount; ++period) {
        const layout::PixelRect cell = layout::cell(period).toPixels();
        style += ".today[data-period=\"" + std::to_string(period) + "\"] { --left: " +
                 std::to_string(cell.left + (cell.width - markerWidth) / 2) + "px;" +
                 inStrip(stripRow(period, 3), stripColumn(period)) + " }\n";
    }

    html += "<div class=\"plants\" id=\"plants\"" + attribute("role", "listbox") + attribute("aria-label", plantListName) +
            " tabindex=\"0\">\n";
    for (int row = 0; row < plantCount; ++row)
        html += "<div class=\"plant\" id=\"plant-" + std::to_string(row) + "\"" + attribute("role", "option") +
                attribute("aria-selected", "false") + attribute("title", plantPartWords(row, -1).tooltip) +
                attribute("aria-description", plantPartWords(row, -1).description) +
                attribute("data-calendar", site::calendarFile(row)) +
                attribute("data-calendar-name", addToCalendarName(row)) +
                attribute("data-calendar-text", addToCalendarName(row, written)) + ">" + escaped(plantName(row)) +
                "</div>\n";
    html += "</div>\n";
    style += ".plants { " + placed(layout::plantList) + " }\n";

    std::string information;
    for (const std::string_view paragraph : informationParagraphs)
        (information += paragraph) += '\n';
    // A text area drops one line break right after its start tag: the text starts on the next line.
    html += "<textarea class=\"information\"" + attribute("aria-label", informationTextName) +
            " readonly spellcheck=\"false\">\n" + escaped(information) + "</textarea>\n";
    style += ".information { " + placed(layout::informationText) + " }\n";
    return page;
}

// The overview of every plant: one table under the window's month and half-month headers, each
// cell in its level's colour with its level's sign, a checkbox on each plant's row for my
// plants, their own row last, and the legend of colours and signs. Written hidden: the page
// shows it for its address. The cells' spoken and written words follow the date, so the page
// gives them; their colours and signs do not, and stand here.
// A header's content in a group whose text is only the object it holds: Orca gives no text for
// such a header on moving into its row or column, and reads what it holds when it reaches it.
// A column header's numeral is for the eye, an image named by the header's words for a voice.
std::string grouped(const std::string &content, std::string_view spokenWords = {})
{
    const std::string held = spokenWords.empty() ? content
                                                 : "<span role=\"img\"" + attribute("aria-label", spokenWords) + ">" +
                                                       content + "</span>";
    return "<span class=\"head\" role=\"group\">" + held + "</span>";
}

// `created`: when the site's calendar files were made, seconds since 1970 in UTC; the page
// stamps the file of my plants, which it makes itself, with the same.
Page makeOverview(long long created)
{
    namespace screen = pollen::screen;
    const auto n = [](int value) { return std::to_string(value); };
    const auto px = [&n](int value) { return n(value) + "px"; };
    Page page;
    std::string &html = page.window;
    std::string &style = page.style;
    html += "<main class=\"overview\" id=\"overview\"" + attribute("aria-labelledby", "overview-title") + " hidden>\n";
    html += "<h1 class=\"overview-title\" id=\"overview-title\" tabindex=\"-1\">" + escaped(overviewTitle) + "</h1>\n";
    html += "<div class=\"overview-actions\"><a class=\"to-calendar\" href=\"#\">" + escaped(calendarViewTitle) +
            "</a><a class=\"to-diary\" href=\"#" + std::string(diary::fragmentName) + "\">" + escaped(diary::diaryCaption) +
            "</a><label class=\"only-mine\"><input type=\"checkbox\" id=\"only-mine\">" + escaped(onlyMyPlantsCaption) +
            "</label><button type=\"button\" class=\"clear-mine\">" + escaped(clearMyPlantsCaption) +
            "</button><button type=\"button\" class=\"undo-clear\" hidden>" + escaped(undoCaption) + "</button><button type=\"button\" class=\"keep-mine\" hidden>" + escaped(keepMyPlantsCaption) + "</button><a class=\"mine-calendar\" href=\"#\"" + attribute("download", plantsCalendarFileName) +
            attribute("data-created", std::to_string(created)) + " hidden>" + escaped(myPlantsCalendarCaption) +
            "</a><button type=\"button\" class=\"overview-print\">" + escaped(printCaption) + "</button></div>\n";
    html += "<p class=\"overview-hint\">" + escaped(chooseMyPlantsHint) + "</p>\n";

    // The headers' numerals are for the eye: a screen reader hears each header by its words,
    // and a cell by its own, which say its plant and half-month already. Orca, moving into a
    // row or a column, says its header's text before the cell: each header's content stands
    // in a group (grouped()), so that the cell's words are heard alone, and the header's own
    // when it is reached.
    // What is in the air today, in words, above the chart: the page fills it in for the date.
    html += "<p class=\"overview-now\"><span class=\"written\" aria-hidden=\"true\"></span><span class=\"spoken\"></span></p>\n";
    // Where more of the chart lies beyond an edge, a sign stands there, over the headers only, so
    // that it hides no cell and not today's mark: a phone shows no scroll bar until a swipe.
    html += "<div class=\"chart-frame\"><span class=\"more-sign\" data-side=\"before\" aria-hidden=\"true\" hidden>‹</span>"
            "<span class=\"more-sign\" data-side=\"after\" aria-hidden=\"true\" hidden>›</span>";
    html += "<div class=\"chart-area\">\n<table class=\"chart\">\n<thead>\n<tr class=\"months\"><td class=\"corner\" rowspan=\"2\"></td>";
    for (int month = 0; month < monthCount; ++month) {
        const PartWords words = monthHeaderWords(month);
        html += "<th scope=\"colgroup\" colspan=\"" + n(periodsPerMonth) + "\" class=\"month-head\" data-month=\"" + n(month) +
                "\"" + attribute("aria-label", words.name) + attribute("data-written", words.tooltip) +
                ">" + grouped(escaped(layout::monthNumerals[static_cast<std::size_t>(month)]), words.name) + "</th>";
        style += ".chart th.month-head[data-month=\"" + n(month) + "\"] {" + painted(monthColour(month)) + " }\n";
    }
    html += "</tr>\n<tr class=\"halves\">";
    for (int period = 0; period < periodCount; ++period) {
        const PartWords words = halfHeaderWords(period);
        html += "<th scope=\"col\" class=\"half-head\" data-period=\"" + n(period) + "\"" +
                attribute("aria-label", words.name) + attribute("data-written", words.tooltip) +
                ">" +
                grouped(escaped(layout::halfMonthNumerals[static_cast<std::size_t>(period % periodsPerMonth)]),
                        words.name) +
                "</th>";
        style += ".chart th.half-head[data-period=\"" + n(period) + "\"] {" + painted(stripeColour(period)) + " }\n";
    }
    html += "</tr>\n</thead>\n<tbody>\n";
    const auto cellsOf = [&](const Levels &levels) {
        std::string cells;
        for (int period = 0; period < periodCount; ++period) {
            const int level = levels[static_cast<std::size_t>(period)];
            cells += "<td data-period=\"" + n(period) + "\" data-level=\"" + n(level) + "\" data-stripe=\"" +
                     n(period % 2) + "\"><span aria-hidden=\"true\">" + escaped(levelSign(level)) + "</span></td>";
        }
        return cells;
    };
    for (const OverviewRow &row : overviewRows(noPlants, false))
        html += "<tr data-row=\"" + n(row.row) + "\"><th scope=\"row\" class=\"plant-name\">" +
                grouped("<label><input type=\"checkbox\" class=\"mine-choice\" value=\"" + n(row.row) + "\"><span>" +
                        escaped(row.name) + "</span></label>") +
                "</th>" + cellsOf(row.levels) + "</tr>\n";
    html += "<tr data-row=\"-1\" class=\"mine-row\" hidden><th scope=\"row\" class=\"plant-name\">" +
            grouped("<span class=\"mine-name\">" + escaped(myPlantsName) + "</span>") + "</th>" + cellsOf(Levels{}) +
            "</tr>\n";
    // Today's mark under its half-month, as under the strip; the cells of that half-month say
    // "today" themselves, so the mark is for the eye and the finger.
    html += "</tbody>\n<tfoot aria-hidden=\"true\"><tr class=\"marks\"><td class=\"corner\"></td>";
    for (int period = 0; period < periodCount; ++period)
        html += "<td data-period=\"" + n(period) + "\"><div class=\"overview-today\"></div></td>";
    html += "</tr></tfoot>\n</table>\n</div></div>\n";

    html += "<div class=\"overview-legend\"><p class=\"legend-heading\">" + escaped(legendHeadingCaption) + "</p><ul>";
    for (const LegendEntry &entry : legend)
        html += "<li><span class=\"legend-swatch\" data-level=\"" + n(entry.level) + "\" data-stripe=\"0\">" +
                escaped(levelSign(entry.level)) + "</span>" + escaped(entry.caption) + "</li>";
    html += "</ul><p class=\"legend-note\">" + escaped(print::halvesExplained) + "</p></div>\n";
    html += "<div class=\"overview-words\"><p class=\"pointed\" aria-hidden=\"true\" hidden></p></div>\n</main>\n";

    style += "/* Written by the build from the calendar's core: the overview's colours, signs and sizes. */\n";
    for (int level = 0; level <= levelCount; ++level)
        for (int stripe = 0; stripe < 2; ++stripe)
            style += ".chart td[data-level=\"" + n(level) + "\"][data-stripe=\"" + n(stripe) + "\"], .legend-swatch[data-level=\"" +
                     n(level) + "\"][data-stripe=\"" + n(stripe) + "\"] { background-color: " +
                     hexColour(levelColour(stripe, level)) + "; color: " + hexColour(signInk) + "; border-color: " + hexColour(signInk) +
                     "; }\n";
    const int narrowest = screen::nameWidth + periodCount * screen::narrowestCell;
    style += ".chart { min-width: " + px(narrowest) + "; max-width: " + px(screen::widestChart) + "; }\n"
             ".chart .corner, .chart th.plant-name { width: " + px(screen::nameWidth) + "; min-width: " +
             px(screen::nameWidth) + "; }\n"
             ".chart th.month-head, .chart th.half-head { height: " + px(screen::headerHeight) + "; }\n"
             ".chart tbody th, .chart tbody td { height: " + px(screen::rowHeight) + "; }\n"
             ".chart td, .chart th.half-head { min-width: " + px(screen::narrowestCell) + "; }\n"
             ".overview input[type=\"checkbox\"] { width: " + px(screen::checkboxSize) + "; height: " +
             px(screen::checkboxSize) + "; }\n"
             ".overview a, .overview button, .overview label { min-height: " + px(screen::leastTarget) + "; min-width: " +
             px(screen::leastTarget) + "; }\n"
             ".overview { max-width: " + px(screen::widestChart) + "; }\n"
             ".more-sign { top: 0; height: " + px(2 * screen::headerHeight) + "; line-height: " +
             px(2 * screen::headerHeight) + "; width: " + px(screen::leastTarget) + "; }\n"
             ".more-sign[data-side=\"before\"] { left: " + px(screen::nameWidth) + "; }\n"
             // A finger's targets: the controls of the calendar's view and of the overview.
             "@media (pointer: coarse) {\n"
             ".overview a, .overview button, .overview label, .words a, .words button, .words button.print { min-height: " +
             px(screen::fingerTarget) + "; min-width: " + px(screen::fingerTarget) + "; }\n"
             ".words .add-to-calendar { line-height: " + px(screen::fingerTarget) + "; }\n"
             "}\n";
    return page;
}

// The links from the calendar to the overview and to the diary.
std::string overviewLink()
{
    return "<p class=\"overview-link\"><a class=\"to-overview\" href=\"#" + std::string(overviewFragmentName) + "\">" +
           escaped(overviewTitle) + "</a> <a class=\"to-diary\" href=\"#" + std::string(diary::fragmentName) + "\">" +
           escaped(diary::diaryCaption) + "</a></p>";
}

// The symptom diary: a day's questions, each a group of four choices with their words, the
// days recorded, how they match the plants, and the file. Written hidden, as the overview is;
// the page fills in the days, which it keeps on the device.
std::string makeDiary()
{
    namespace d = pollen::diary;
    const auto n = [](int value) { return std::to_string(value); };
    std::string html;
    html += "<main class=\"diary\" id=\"diary\"" + attribute("aria-labelledby", "diary-title") + " hidden>\n";
    html += "<h1 class=\"diary-title\" id=\"diary-title\" tabindex=\"-1\">" + escaped(d::diaryTitle) + "</h1>\n";
    html += "<p class=\"diary-actions\"><a class=\"diary-to-calendar\" href=\"#\">" + escaped(calendarViewTitle) +
            "</a><a class=\"diary-to-overview\" href=\"#" + std::string(overviewFragmentName) + "\">" +
            escaped(overviewTitle) + "</a><button type=\"button\" class=\"diary-print\">" + escaped(printCaption) +
            "</button></p>\n";
    html += "<p class=\"diary-privacy\">" + escaped(d::privacyNote) + "</p>\n";
    html += "<p class=\"diary-persist\" hidden>" + escaped(d::persistRefused) + "</p>\n";
    // A failure to keep the diary: said at once, with the way to keep a copy beside it.
    html += "<div class=\"diary-problem\" role=\"alert\" hidden><p class=\"diary-problem-words\"></p>"
            "<button type=\"button\" class=\"diary-download-now\">" + escaped(d::downloadCaption) + "</button></div>\n";
    html += "<form class=\"diary-entry\"" + attribute("aria-labelledby", "diary-title") + ">\n";
    html += "<p class=\"diary-day\"><label for=\"diary-date\">" + escaped(d::dayQuestion) +
            "</label><input type=\"date\" id=\"diary-date\" required></p>\n";
    for (int q = 0; q < d::questionCount; ++q) {
        const d::Question &question = d::questions[static_cast<std::size_t>(q)];
        const std::string key(question.key);
        html += "<fieldset class=\"question\" data-question=\"" + n(q) + "\"><legend>" + escaped(question.name) +
                "</legend>";
        for (int grade = d::leastGrade; grade <= d::mostGrade; ++grade) {
            const d::Choice &choice = question.choices[static_cast<std::size_t>(grade)];
            const std::string id = "diary-" + key + "-" + n(grade);
            html += "<label class=\"choice\" for=\"" + id + "\"><input type=\"radio\"" + attribute("id", id) +
                    attribute("name", "diary-" + key) + attribute("value", n(grade)) +
                    (choice.detail.empty() ? std::string{} : attribute("aria-description", choice.detail)) +
                    "><span class=\"grade\">" + n(grade) + "</span> <span class=\"choice-words\">" +
                    escaped(choice.words) + "</span>" +
                    (choice.detail.empty() ? std::string{}
                                           : "<span class=\"choice-detail\" aria-hidden=\"true\">" +
                                                 escaped(choice.detail) + "</span>") +
                    "</label>";
        }
        html += "</fieldset>\n";
    }
    html += "</form>\n";
    // Each answer kept is said here once, for the eye and for a screen reader alike.
    // In the words a voice says (a date in words, no colon), which read as well to the eye.
    html += "<p class=\"diary-status\" role=\"status\" aria-live=\"polite\" aria-atomic=\"true\"></p>\n";
    html += "<p class=\"diary-file\"><button type=\"button\" class=\"diary-download\">" + escaped(d::downloadCaption) +
            "</button><label class=\"diary-import\"><span>" + escaped(d::importCaption) +
            "</span><input type=\"file\" accept=\".csv,text/csv\"></label></p>\n";
    html += "<p class=\"diary-deleting\"><button type=\"button\" class=\"diary-delete-day\">" +
            escaped(d::deleteDayCaption) + "</button><button type=\"button\" class=\"diary-delete-all\">" +
            escaped(d::deleteAllCaption) + "</button><button type=\"button\" class=\"diary-undo\" hidden>" +
            escaped(d::undoCaption) + "</button></p>\n";
    html += "<section class=\"diary-recorded\"" + attribute("aria-labelledby", "diary-days-title") +
            "><h2 id=\"diary-days-title\">" + escaped(d::recordedDaysCaption) + "</h2><p class=\"diary-none\">" +
            escaped(d::noDaysYet) + "</p><ul class=\"diary-days\"></ul></section>\n";
    html += "<section class=\"diary-match\"" + attribute("aria-labelledby", "diary-match-title") +
            "><h2 id=\"diary-match-title\">" + escaped(d::matchHeading) +
            "</h2><p class=\"diary-too-few\"></p><ol class=\"diary-matches\"></ol><p class=\"diary-disclaimer\">" +
            escaped(std::string(d::matchNotDiagnosis) + " " + std::string(d::matchAskAllergist)) + "</p></section>\n";
    html += "</main>\n";
    return html;
}

// The narrow layout: the rules of `narrowRules` (web/narrow.css), and the grid's columns and rows,
// wherever the page is narrower than the window or the pointer is a finger. The query is
// written as Safari 15 reads one: no ranges.
std::string narrowStyle(std::string_view narrowRules)
{
    const auto n = [](int value) { return std::to_string(value); };
    std::string rows = "auto"; // the title
    for (int half = 0; half < periodCount / halfYear; ++half)
        rows += " auto auto auto " + n(markRowHeight) + "px";
    rows += " repeat(" + n(listRows) + ", auto) auto auto";
    return "@media not all and (min-width: " + n(layout::clientArea.toPixels().width) + "px), (pointer: coarse) {\n" +
           std::string(narrowRules) +
           "/* Written by the build from the calendar's core: the grid. */\n"
           ".window { grid-template-columns: repeat(" + n(halfYear) + ", minmax(0, 1fr)); grid-template-rows: " + rows +
           "; }\n"
           ".label.title { grid-column: 1 / -1; grid-row: 1; }\n"
           ".plants { grid-column: 1 / " + n(listColumns + 1) + "; grid-row: " + n(legendRow) + " / span " + n(listRows) +
           "; }\n"
           ".label.legendHeading, .label.swatch { grid-column: " + n(listColumns + 1) + " / -1; }\n"
           ".words { grid-column: 1 / -1; grid-row: " + n(wordsRow) + "; }\n"
           ".information { grid-column: 1 / -1; grid-row: " + n(textRow) + "; }\n"
           "}\n";
}

// The page on paper: the rules of `printRules` (web/print.css), and the sheet's size from the
// core's layout of the printed page, which the drawing keeps its own margins on.
std::string printStyle(std::string_view printRules)
{
    return std::string(printRules) + "/* Written by the build from the calendar's core: the sheet. */\n"
           "@page { size: " + print::millimetres(print::sheetWidth) + ' ' + print::millimetres(print::sheetHeight) +
           "; margin: 0; }\n";
}

// Run before the first paint: the view the address names stands from the first frame, so that a
// link to the overview or the diary, on a slow phone, never shows the calendar while the core
// loads. A rough reading of the address, which the page's script settles once the core has come.
std::string viewScript()
{
    const std::string overview(overviewFragmentName);
    const std::string diaryView(diary::fragmentName);
    return "(()=>{const h=location.hash;const v=/^#" + overview + "(?:$|[=;]|%3[DdBb])/.test(h)?'" + overview +
           "':h==='#" + diaryView + "'?'" + diaryView + "':'';if(v)document.documentElement.dataset.view=v;})();";
}

// The template's @NAME@ marks, each filled in one pass: a value is never read for marks of its
// own, and a mark the build does not know, or a value no mark takes, is an error.
std::string filled(std::string_view text, const std::map<std::string, std::string, std::less<>> &values)
{
    std::string out;
    std::set<std::string_view> used;
    for (std::size_t at = 0;;) {
        const std::size_t mark = text.find('@', at);
        if (mark == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        const std::size_t end = text.find('@', mark + 1);
        const auto value = end == std::string_view::npos ? values.end() : values.find(text.substr(mark + 1, end - mark - 1));
        if (value == values.end())
            throw std::runtime_error("the page's template has an unknown mark at byte " + std::to_string(mark));
        used.insert(value->first);
        out += text.substr(at, mark - at);
        out += value->second;
        at = end + 1;
    }
    if (used.size() != values.size())
        throw std::runtime_error("the page's template lacks one of its marks");
    return out;
}

} // namespace

std::string indexPage(const std::filesystem::path &web, long long created, Inputs &inputs)
{
    const Page page = makePage();
    const Page overview = makeOverview(created);
    // One style sheet in the page itself, so that nothing but the page is fetched before the
    // first paint: the page's own rules, the layout written from the core, the narrow layout last.
    const std::string style = compactStyle(
        inputs.read(web / "calendar.css") + page.style + inputs.read(web / "overview.css") + overview.style +
        inputs.read(web / "diary.css") + narrowStyle(inputs.read(web / "narrow.css")) + printStyle(inputs.read(web / "print.css")));
    std::string lower = style;
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("</style") != std::string::npos)
        throw std::runtime_error("the style sheet would end its own <style> element");
    const std::string caption = std::string(POLLEN_PUBLISHER_ADDRESS "  ") + std::string(layout::windowCaption);
    const std::string view = viewScript();
    return filled(inputs.read(web / site::page),
                  {{"CAPTION", escaped(caption)},
                   {"DESCRIPTION", escaped(pageDescription)},
                   {"STYLE", style},
                   {"STYLE_HASH", "sha256-" + base64(sha256(style))},
                   {"VIEW_SCRIPT", view},
                   {"VIEW_SCRIPT_HASH", "sha256-" + base64(sha256(view))},
                   {"WINDOW", page.window},
                   {"OVERVIEW", overview.window},
                   {"DIARY", makeDiary()},
                   {"OVERVIEW_LINK", overviewLink()},
                   {"ADD_TO_CALENDAR", escaped(addToCalendarLink)},
                   {"ONLINE_ONLY", escaped(onlineOnlyNote)},
                   {"PRINT", escaped(printCaption)},
                   {"MANIFEST_FILE", escaped(site::manifest)},
                   {"TAB_ICON", escaped(site::tabIcon.name)},
                   {"TAB_ICON_TYPE", escaped(site::tabIcon.type)},
                   {"TOUCH_ICON", escaped(site::touchIcon.name)},
                   {"CORE_SCRIPT", escaped(site::coreScript)},
                   {"SCRIPT", escaped(site::script)}});
}

} // namespace pollen::web
