// Writes the page's fixed parts from the core, on the build machine, so that the calendar
// stands on the screen at once, before any script has run: the page (from web/index.html, its
// window filled in), the style sheet of where everything stands and in which colour, and the
// web app manifest. The colours at load are those that the core's legend colouring and
// painting set, through a view that notes them.
//   page TEMPLATE OUT_FOLDER

#include "calendar/calendar_view.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/information_text.hpp"
#include "calendar/ink.hpp"
#include "calendar/part_words.hpp"
#include "calendar/palette.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#ifndef POLLEN_PUBLISHER_ADDRESS
#define POLLEN_PUBLISHER_ADDRESS "www.example.org"
#endif

namespace pollen::web {

namespace {

// The page's text colour before any scheme is known: the light scheme's. The page asks the core
// again for every ink once it knows its own.
constexpr Colour lightPageText{0x000000};

// Where beside the page each plant's iCalendar file stands.
constexpr std::string_view calendarFolder = "calendar";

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

std::string css(Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour.rgb & 0xFFFFFFU));
    return text;
}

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
    const std::string ink = css(inkFor(background, lightPageText));
    return " background-color: " + css(background) + "; color: " + ink + "; border-color: " + ink + ";";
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
    style += ".window { " + placed(layout::clientArea) + " background-color: " + css(palette::windowBackground) +
             "; --window-ink: " + css(inkFor(palette::windowBackground, lightPageText)) + "; }\n";

    for (std::size_t n = 0; n < layout::labelRows.size(); ++n) {
        const layout::LabelRow &row = layout::labelRows[n];
        const std::string id = "label-" + std::to_string(n);
        html += "<div class=\"label " + roleClass(row.role) + "\" id=\"" + id + "\"";
        std::string rule = placed(row.rect);
        rule += row.alignment == layout::Alignment::Centre ? " text-align: center;" : " text-align: left;";
        switch (row.role) {
        case layout::LabelRole::MonthHeader: {
            // A header is announced by what it stands for, not by its numeral.
            html += attribute("role", "img") + attribute("aria-label", monthHeaderWords(row.index).name);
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
        html += ">" + escaped(row.text) + "</div>\n";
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
                attribute("data-calendar", std::string(calendarFolder) + "/" + plantCalendarFileName(row)) +
                attribute("data-calendar-name", addToCalendarName(row)) + ">" + escaped(plantName(row)) +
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

std::string manifest()
{
    const auto quoted = [](std::string_view text) { return "\"" + escaped(text) + "\""; };
    return "{\n"
           "  \"name\": " + quoted(layout::titleText) + ",\n"
           "  \"short_name\": " + quoted(shortAppName) + ",\n"
           "  \"description\": " + quoted(pageDescription) + ",\n"
           "  \"lang\": \"bg\",\n"
           "  \"dir\": \"ltr\",\n"
           "  \"start_url\": \"./\",\n"
           "  \"scope\": \"./\",\n"
           "  \"display\": \"standalone\",\n"
           "  \"background_color\": \"" + css(palette::windowBackground) + "\",\n"
           "  \"theme_color\": \"" + css(palette::oddStripe) + "\",\n"
           "  \"icons\": [\n"
           "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
           "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
           "    {\"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"},\n"
           "    {\"src\": \"icon-maskable-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"maskable\"}\n"
           "  ]\n"
           "}\n";
}
// The manifest's JSON strings are the core's texts as they stand: none needs a JSON escape.
static_assert(layout::titleText.find_first_of("\"\\") == std::string_view::npos &&
              shortAppName.find_first_of("\"\\") == std::string_view::npos &&
              pageDescription.find_first_of("\"\\") == std::string_view::npos);

// A moment given as seconds since 1970 in UTC.
Moment momentOf(long long seconds)
{
    using namespace std::chrono;
    const sys_seconds at{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
             static_cast<int>(static_cast<unsigned>(date.day()))},
            static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

std::string replaced(std::string text, std::string_view mark, std::string_view by)
{
    const std::size_t at = text.find(mark);
    if (at == std::string::npos)
        throw std::runtime_error("the page's template lacks " + std::string(mark));
    return text.replace(at, mark.size(), by);
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace

} // namespace pollen::web

int main(int argc, char **argv)
{
    using namespace pollen::web;
    if (argc != 4) {
        std::cerr << "usage: page TEMPLATE OUT_FOLDER STAMP_SECONDS\n";
        return 2;
    }
    try {
        const auto read = [](const std::string &path) {
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!in)
                throw std::runtime_error("cannot read " + path);
            return text;
        };
        const std::string html = read(argv[1]);
        // The narrow layout's rules stand beside the page's template.
        const std::string narrowRules = read((std::filesystem::path(argv[1]).parent_path() / "narrow.css").string());
        const Page page = makePage();
        const std::string caption = std::string(POLLEN_PUBLISHER_ADDRESS "  ") + std::string(pollen::layout::windowCaption);
        const std::string out = argv[2];
        write(out + "/index.html",
              replaced(replaced(replaced(replaced(html, "@CAPTION@", escaped(caption)), "@DESCRIPTION@",
                                         escaped(pollen::pageDescription)),
                                "@WINDOW@", page.window),
                       "@ADD_TO_CALENDAR@", escaped(pollen::addToCalendarLink)));
        const pollen::Moment stamp = momentOf(std::stoll(argv[3]));
        const std::string folder = out + "/" + std::string(calendarFolder);
        std::filesystem::create_directories(folder);
        for (int row = 0; row < pollen::plantCount; ++row)
            write(folder + "/" + pollen::plantCalendarFileName(row), pollen::plantCalendar(row, stamp));
        write(out + "/layout.css", page.style);
        write(out + "/narrow.css", narrowStyle(narrowRules));
        write(out + "/manifest.webmanifest", manifest());
    } catch (const std::exception &error) {
        std::cerr << "page: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
