// The calendar's core as the page sees it. The page asks once for everything fixed (texts,
// colours, where each thing stands), asks again for the words whenever the date or the
// selection changes, and hands the core itself as the view that the painting works on.

#include "calendar/calendar_view.hpp"
#include "calendar/dates.hpp"
#include "calendar/information_text.hpp"
#include "calendar/ink.hpp"
#include "calendar/palette.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>
#include <string_view>

#ifndef POLLEN_PUBLISHER_ADDRESS
#define POLLEN_PUBLISHER_ADDRESS "www.example.org"
#endif

namespace pollen::web {

namespace {

using emscripten::val;

val text(std::string_view s)
{
    return val(std::string(s));
}

// "#RRGGBB", as a style sheet takes it.
std::string css(Colour colour)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(colour.rgb >> shift) & 0xFU];
    return out;
}

// A rectangle in CSS pixels, at 96 dpi, from the top-left corner of the window's area.
val rect(const layout::TwipRect &twips)
{
    const layout::PixelRect r = twips.toPixels();
    val out = val::object();
    out.set("left", r.left);
    out.set("top", r.top);
    out.set("width", r.width);
    out.set("height", r.height);
    return out;
}

// A fixed colour and the caption's ink on it, for the page's text colour `pageText`.
val paint(Colour background, Colour pageText)
{
    val out = val::object();
    out.set("background", css(background));
    out.set("ink", css(inkFor(background, pageText)));
    return out;
}

std::string_view roleName(layout::LabelRole role)
{
    switch (role) {
    case layout::LabelRole::Title: return "title";
    case layout::LabelRole::MonthHeader: return "month";
    case layout::LabelRole::PeriodHeader: return "half";
    case layout::LabelRole::LegendHeading: return "legendHeading";
    case layout::LabelRole::Swatch: return "swatch";
    }
    return "";
}

// What a label says besides its caption, as the window gives it to assistive technology: a
// month header its month, a half-month header its name, and its plants written (the tooltip)
// and spoken (the description).
void describeLabel(val &out, const layout::LabelRow &row)
{
    switch (row.role) {
    case layout::LabelRole::MonthHeader:
        out.set("name", monthName(row.index));
        break;
    case layout::LabelRole::PeriodHeader:
        out.set("name", periodHalfName(row.index));
        out.set("tooltip", periodPlantsText(row.index, written));
        out.set("description", periodPlantsText(row.index, spoken));
        break;
    case layout::LabelRole::Title:
    case layout::LabelRole::LegendHeading:
    case layout::LabelRole::Swatch:
        break; // their captions say it
    }
}

Colour fromPage(unsigned rgb)
{
    return Colour{rgb & 0xFFFFFFU};
}

// Everything that does not change while the page is open, for a page whose text colour is
// `pageText` (0xRRGGBB).
val calendar(unsigned pageText)
{
    const Colour ink = fromPage(pageText);
    val out = val::object();
    out.set("caption", std::string(POLLEN_PUBLISHER_ADDRESS "  ") + std::string(layout::windowCaption));
    out.set("area", rect(layout::clientArea));
    out.set("background", css(palette::windowBackground));
    out.set("periodCount", periodCount);
    out.set("periodsPerMonth", periodsPerMonth);

    val labels = val::array();
    for (const layout::LabelRow &row : layout::labelRows) {
        val label = val::object();
        label.set("role", text(roleName(row.role)));
        label.set("index", row.index);
        label.set("rect", rect(row.rect));
        label.set("text", text(row.text));
        label.set("align", text(row.alignment == layout::Alignment::Centre ? "center" : "left"));
        if (row.background)
            label.set("paint", paint(*row.background, ink));
        describeLabel(label, row);
        labels.call<void>("push", label);
    }
    out.set("labels", labels);

    val cells = val::array();
    for (int period = 0; period < periodCount; ++period) {
        val cell = val::object();
        cell.set("rect", rect(layout::cell(period)));
        cell.set("paint", paint(stripeColour(period), ink));
        cell.set("description", periodHalfName(period));
        cells.call<void>("push", cell);
    }
    out.set("cells", cells);

    val plants = val::array();
    for (int row = 0; row < plantCount; ++row)
        plants.call<void>("push", text(plantName(row)));
    out.set("plants", plants);
    out.set("plantList", rect(layout::plantList));
    out.set("plantListName", text(plantListName));

    std::string information;
    for (const std::string_view paragraph : informationParagraphs)
        (information += paragraph) += '\n';
    out.set("information", information);
    out.set("informationText", rect(layout::informationText));
    out.set("informationTextName", text(informationTextName));

    // Today's mark: its size, how far below the strip it stands, its colour on the background.
    val marker = val::object();
    marker.set("width", layout::toPixels(layout::markerWidth));
    marker.set("height", layout::toPixels(layout::markerHeight));
    marker.set("top", layout::toPixels(layout::bandTop + layout::markerGap));
    marker.set("gap", layout::toPixels(layout::markerGap));
    marker.set("ink", css(inkFor(palette::windowBackground, ink)));
    out.set("marker", marker);
    return out;
}

// The words that follow the date and the selection: each cell's name (spoken) and tooltip
// (written), each plant's season, and today's mark. `row` outside 0..9: no plant selected;
// a date that does not exist: no today.
val words(int row, int year, int month, int day)
{
    const Date date{year, month, day};
    const int today = periodOfDate(date);
    val out = val::object();
    out.set("todayPeriod", today);
    out.set("today", todayWords(date));

    val cells = val::array();
    for (int period = 0; period < periodCount; ++period) {
        val cell = val::object();
        cell.set("name", cellWords(period, row, period == today, spoken));
        cell.set("tooltip", cellWords(period, row, period == today, written));
        cells.call<void>("push", cell);
    }
    out.set("cells", cells);

    val plants = val::array();
    for (int plant = 0; plant < plantCount; ++plant) {
        val p = val::object();
        p.set("tooltip", plantSeasonText(plant, today, written));
        p.set("description", plantSeasonText(plant, today, spoken));
        plants.call<void>("push", p);
    }
    out.set("plants", plants);
    return out;
}

// The row of a plant named `name` (as the address's fragment carries it), or -1.
int plantRow(const std::string &name)
{
    for (int row = 0; row < plantCount; ++row)
        if (plantName(row) == name)
            return row;
    return -1;
}

// The page as the painting's view: the selected row is the page's list's, the levels the
// table's, and every colour set goes to the page's cell or swatch with the ink for it.
class PageView final : public CalendarView {
public:
    explicit PageView(val page) : m_page(std::move(page)), m_text(fromPage(m_page.call<unsigned>("textColour"))) {}

    [[nodiscard]] int selectedRow() const override { return m_page.call<int>("selectedRow"); }
    [[nodiscard]] std::string_view levelText(int period, int row) const override
    {
        return pollen::levelText(period, row);
    }
    void setCellColour(int period, Colour colour) override
    {
        m_page.call<void>("setCellColour", period, css(colour), css(inkFor(colour, m_text)));
    }
    void setSwatchColour(int swatch, Colour colour) override
    {
        m_page.call<void>("setSwatchColour", swatch, css(colour), css(inkFor(colour, m_text)));
    }

private:
    val m_page = val::undefined();
    Colour m_text;
};

void paintPage(val page)
{
    PageView view(std::move(page));
    paintPeriods(view);
}

void colourPageLegend(val page)
{
    PageView view(std::move(page));
    colourLegend(view);
}

} // namespace

EMSCRIPTEN_BINDINGS(pollen_calendar)
{
    emscripten::function("calendar", &calendar);
    emscripten::function("words", &words);
    emscripten::function("plantRow", &plantRow);
    emscripten::function("paintPeriods", &paintPage);
    emscripten::function("colourLegend", &colourPageLegend);
}

} // namespace pollen::web
