// The calendar's core as the page sees it. The page's fixed parts are written by the build
// from the same core (web/page.cpp); here the page asks for the words whenever the date or the
// selection changes, for the inks whenever its colour scheme changes, and hands itself to the
// core's painting as its view.

#include "calendar/calendar_view.hpp"
#include "calendar/dates.hpp"
#include "calendar/diary.hpp"
#include "calendar/diary_sheet.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/ink.hpp"
#include "calendar/overview.hpp"
#include "calendar/part_words.hpp"
#include "calendar/palette.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pollen::web {

namespace {

using emscripten::val;

// A fixed colour and the caption's ink on it, for the page's text colour `pageText`.
val paint(Colour background, Colour pageText)
{
    val out = val::object();
    out.set("background", hexColour(background));
    out.set("ink", hexColour(inkFor(background, pageText)));
    return out;
}

Colour fromPage(unsigned rgb)
{
    return Colour{rgb & 0xFFFFFFU};
}

// Each label's fixed colour and the ink on it for a page whose text colour is `pageText`
// (0xRRGGBB), in the page's order of labels; null for a swatch, which the legend colouring sets.
val labelPaints(unsigned pageText)
{
    val out = val::array();
    for (const layout::LabelRow &row : layout::labelRows)
        out.call<void>("push", row.background ? paint(*row.background, fromPage(pageText)) : val::null());
    return out;
}

// The ink of today's mark, on the window's background.
std::string markerInk(unsigned pageText)
{
    return hexColour(inkFor(palette::windowBackground, fromPage(pageText)));
}

// A part's words as the page takes them: its name for a voice, its description, its tooltip.
val partWords(const PartWords &words)
{
    val out = val::object();
    out.set("name", words.name);
    out.set("description", words.description);
    out.set("tooltip", words.tooltip);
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
    const PartWords mark = todayMarkWords(date);
    out.set("today", mark.name);
    out.set("todayTooltip", mark.tooltip);

    val cells = val::array();
    for (int period = 0; period < periodCount; ++period)
        cells.call<void>("push", partWords(cellPartWords(period, row, today)));
    out.set("cells", cells);

    val plants = val::array();
    for (int plant = 0; plant < plantCount; ++plant)
        plants.call<void>("push", partWords(plantPartWords(plant, today)));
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
        m_page.call<void>("setCellColour", period, hexColour(colour), hexColour(inkFor(colour, m_text)));
    }
    void setSwatchColour(int swatch, Colour colour) override
    {
        m_page.call<void>("setSwatchColour", swatch, hexColour(colour), hexColour(inkFor(colour, m_text)));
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

// A printed sheet as the page draws it: its size as the sheet's width and the height down to its
// last box and the margin under it; its boxes in tenths of a millimetre, their colours as a
// style sheet takes them and their type in the same units.
val sheetOf(const std::vector<print::Box> &boxes)
{
    const int height = print::pageBottom(boxes) + print::margin;
    val out = val::object();
    out.set("viewBox", "0 0 " + std::to_string(print::sheetWidth) + ' ' + std::to_string(height));
    out.set("width", print::millimetres(print::sheetWidth));
    out.set("height", print::millimetres(height));
    out.set("lineWidth", print::lineWidth);
    out.set("lineInk", hexColour(print::lineInk));
    out.set("inset", print::textInset);
    val list = val::array();
    for (const print::Box &box : boxes) {
        val b = val::object();
        b.set("left", box.left);
        b.set("top", box.top);
        b.set("width", box.width);
        b.set("height", box.height);
        b.set("fill", box.fill ? val(hexColour(*box.fill)) : val::null());
        b.set("text", box.text);
        b.set("centred", box.centred);
        b.set("size", box.points * print::tenthsPerPoint);
        b.set("bold", box.bold);
        b.set("ink", hexColour(box.ink()));
        b.set("outlined", box.outlined);
        list.call<void>("push", b);
    }
    out.set("boxes", list);
    return out;
}

// The printed page for the address's fragment (after "#"): the overview's rows as it shows
// them, dated `year-month-day`; and a plant's own sheet, for the calendar's screen.
val printPage(const std::string &fragment, int year, int month, int day)
{
    const std::optional<OverviewAddress> address = parseOverviewFragment(fragment);
    val sheet = sheetOf(print::pageBoxes(address.value_or(OverviewAddress{}), {year, month, day}));
    sheet.set("title", print::pageTitle(address.value_or(OverviewAddress{})));
    return sheet;
}
val plantPrintPage(int row, int year, int month, int day)
{
    val sheet = sheetOf(print::plantPageBoxes(row, {year, month, day}));
    sheet.set("title", print::plantPageTitle(row));
    return sheet;
}

// What the overview's heading, the tab and the print button say for the set as it is shown;
// with `row`, what the calendar's print button says for that plant (every plant for none).
val shownNames(unsigned mine, bool onlyMine)
{
    const OverviewAddress shown{static_cast<PlantSet>(mine & allPlants), onlyMine};
    val out = val::object();
    out.set("heading", std::string(overviewHeading(shown)));
    out.set("title", print::pageTitle(shown));
    out.set("print", print::printName(shown));
    return out;
}
std::string plantPrintName(int row)
{
    return isPlantRow(row) ? print::plantPrintName(row) : print::printName({});
}

// The overview. A set of plants crosses as a number, bit N for plant N, as the core keeps it.
PlantSet setOf(unsigned bits)
{
    return static_cast<PlantSet>(bits & allPlants);
}

// The rows the overview shows, in order: each plant's row, -1 for my plants.
val overviewShown(unsigned mine, bool onlyMine)
{
    val out = val::array();
    for (const OverviewRow &row : overviewRows(setOf(mine), onlyMine))
        out.call<void>("push", row.row);
    return out;
}

// A row's header and cells as the date has them: each cell's words, level and sign.
val rowOf(const OverviewRow &row, PlantSet mine, int today)
{
    val out = val::object();
    out.set("row", row.row);
    out.set("header", partWords(overviewRowWords(row, mine, today)));
    val cells = val::array();
    for (int period = 0; period < periodCount; ++period) {
        const int level = row.levels[static_cast<std::size_t>(period)];
        val cell = partWords(overviewCellPartWords(row, period, mine, today));
        cell.set("level", level);
        cell.set("sign", std::string(levelSign(level)));
        cells.call<void>("push", cell);
    }
    out.set("cells", cells);
    return out;
}

// The row of my plants on a date; null for no plant chosen.
val myPlantsRow(unsigned mine, int year, int month, int day)
{
    const PlantSet set = setOf(mine);
    const std::vector<OverviewRow> rows = overviewRows(set, true);
    if (rows.empty() || isPlantRow(rows.back().row))
        return val::null();
    return rowOf(rows.back(), set, periodOfDate({year, month, day}));
}

// Every plant's row on a date (their words follow today), and today's half-month.
val overviewWords(int year, int month, int day)
{
    const int today = periodOfDate({year, month, day});
    val out = val::object();
    out.set("todayPeriod", today);
    val rows = val::array();
    for (const OverviewRow &row : overviewRows(noPlants, false))
        rows.call<void>("push", rowOf(row, noPlants, today));
    out.set("rows", rows);
    return out;
}

std::string fragmentOf(unsigned mine, bool onlyMine)
{
    return overviewFragment({setOf(mine), onlyMine});
}

// The overview's address read back: {mine, onlyMine}, or null for any other fragment.
val parseFragment(const std::string &fragment)
{
    const std::optional<OverviewAddress> address = parseOverviewFragment(fragment);
    if (!address)
        return val::null();
    val out = val::object();
    out.set("mine", static_cast<unsigned>(address->mine));
    out.set("onlyMine", address->onlyMine);
    return out;
}

// The overview's headers' fixed colours and the ink on them for the page's text colour.
val overviewInks(unsigned pageText)
{
    val months = val::array();
    for (int month = 0; month < monthCount; ++month)
        months.call<void>("push", paint(monthColour(month), fromPage(pageText)));
    val halves = val::array();
    for (int period = 0; period < periodCount; ++period)
        halves.call<void>("push", paint(stripeColour(period), fromPage(pageText)));
    val out = val::object();
    out.set("months", months);
    out.set("halves", halves);
    return out;
}

// What is in the air today for my plants (every plant for none): {written, spoken}.
val todayInTheAir(unsigned mine, int year, int month, int day)
{
    val out = val::object();
    out.set("written", todayInTheAirWords({year, month, day}, setOf(mine), written));
    out.set("spoken", todayInTheAirWords({year, month, day}, setOf(mine), spoken));
    return out;
}

// The calendar file of my plants, stamped as the site's own files are (when they were made, in
// UTC): the same events under the same UIDs as each plant's file. Empty for no plant.
std::string myPlantsCalendar(unsigned mine, int year, int month, int day, int hour, int minute, int second)
{
    return plantsCalendar(plantRows(setOf(mine)), {{year, month, day}, hour, minute, second});
}

// The diary. A day crosses as {date: "YYYY-MM-DD", answers: [8 grades]}, as the page's store
// keeps it; what is not such a day is left out.
std::vector<diary::Entry> entriesOf(const val &days)
{
    std::vector<diary::Entry> out;
    const auto length = days["length"].as<unsigned>();
    for (unsigned n = 0; n < length; ++n) {
        const val day = days[n];
        if (!day["date"].isString() || !day["answers"].isArray() ||
            day["answers"]["length"].as<unsigned>() != static_cast<unsigned>(diary::questionCount))
            continue;
        const std::optional<Date> date = diary::dateFromIso(day["date"].as<std::string>());
        if (!date)
            continue;
        diary::Entry entry{*date, {}};
        for (int q = 0; q < diary::questionCount; ++q) {
            const val answer = day["answers"][static_cast<unsigned>(q)];
            entry.answers[static_cast<std::size_t>(q)] = answer.isNumber() ? answer.as<int>() : -1;
        }
        if (diary::isEntry(entry))
            out.push_back(entry);
    }
    return out;
}

val dayOf(const diary::Entry &entry)
{
    val out = val::object();
    out.set("date", diary::isoDate(entry.date));
    val answers = val::array();
    for (const int answer : entry.answers)
        answers.call<void>("push", answer);
    out.set("answers", answers);
    out.set("words", diary::entryWords(entry));
    return out;
}

val daysOf(const std::vector<diary::Entry> &entries)
{
    val out = val::array();
    for (const diary::Entry &entry : entries)
        out.call<void>("push", dayOf(entry));
    return out;
}

// The days as the page shows them: one a day, in order of date, each with its words.
val diaryDays(const val &days)
{
    return daysOf(diary::byDate(entriesOf(days)));
}

// The file as bytes, its byte order mark and all: a text the page decoded would lose the mark.
val diaryCsv(const val &days)
{
    const std::string file = diary::csv(entriesOf(days));
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(file.size(), reinterpret_cast<const unsigned char *>(file.data())));
}

// The fixed words the diary's page says, for what it meets as it keeps the days.
val diaryTexts()
{
    val out = val::object();
    out.set("storageFull", std::string(diary::storageFull));
    out.set("storageFailed", std::string(diary::storageFailed));
    out.set("undone", std::string(diary::undoneWords));
    out.set("fileName", std::string(diary::csvFileName));
    return out;
}

// A file taken back: its days, which the page's store merges by date, and the words for them;
// or {error} and nothing.
val diaryImport(const std::string &text)
{
    const diary::CsvRead read = diary::readCsv(text);
    val out = val::object();
    if (read.error) {
        out.set("error", diary::refusalWords(*read.error));
        return out;
    }
    out.set("taken", daysOf(read.entries));
    out.set("words", diary::importedWords(static_cast<int>(read.entries.size())));
    return out;
}

// The half-months and the plants' match, for my plants (all for none).
val diarySummary(const val &days, unsigned mine)
{
    const std::vector<diary::Entry> entries = diary::byDate(entriesOf(days));
    val out = val::object();
    val halves = val::array();
    for (const diary::HalfMonthSummary &half : diary::halfMonthSummaries(entries)) {
        val h = val::object();
        h.set("days", half.days);
        h.set("symptoms", half.symptoms);
        h.set("medication", half.medication);
        halves.call<void>("push", h);
    }
    out.set("halves", halves);
    val matches = val::array();
    for (const diary::PlantMatch &match : diary::plantMatches(entries, setOf(mine)))
        matches.call<void>("push", diary::matchWords(match));
    out.set("matches", matches);
    out.set("tooFew", static_cast<int>(entries.size()) < diary::leastDaysToMatch
                          ? diary::tooFewDaysWords(static_cast<int>(entries.size()))
                          : std::string{});
    return out;
}

// The allergist's sheet of the days, for my plants (every plant for none), dated `year-month-day`.
val diaryPrintPage(const val &days, unsigned mine, int year, int month, int day)
{
    return sheetOf(print::diaryPageBoxes(setOf(mine), entriesOf(days), {year, month, day}));
}

// What the status says once an answer is kept or a day deleted, as a voice says it.
std::string diarySaved(const std::string &date, int question, int grade)
{
    const std::optional<Date> day = diary::dateFromIso(date);
    return day ? diary::savedWords(*day, question, grade, spoken) : std::string{};
}

std::string diaryDeletedDay(const std::string &date)
{
    const std::optional<Date> day = diary::dateFromIso(date);
    return day ? diary::deletedDayWords(*day, spoken) : std::string{};
}

} // namespace

EMSCRIPTEN_BINDINGS(pollen_calendar)
{
    emscripten::function("labelPaints", &labelPaints);
    emscripten::function("markerInk", &markerInk);
    emscripten::function("words", &words);
    emscripten::function("plantRow", &plantRow);
    emscripten::function("paintPeriods", &paintPage);
    emscripten::function("colourLegend", &colourPageLegend);
    emscripten::function("printPage", &printPage);
    emscripten::function("plantPrintPage", &plantPrintPage);
    emscripten::function("shownNames", &shownNames);
    emscripten::function("plantPrintName", &plantPrintName);
    emscripten::function("overviewShown", &overviewShown);
    emscripten::function("myPlantsRow", &myPlantsRow);
    emscripten::function("overviewWords", &overviewWords);
    emscripten::function("overviewFragment", &fragmentOf);
    emscripten::function("parseOverviewFragment", &parseFragment);
    emscripten::function("overviewInks", &overviewInks);
    emscripten::function("myPlantsCalendar", &myPlantsCalendar);
    emscripten::function("todayInTheAir", &todayInTheAir);
    emscripten::function("diaryDays", &diaryDays);
    emscripten::function("diaryCsv", &diaryCsv);
    emscripten::function("diaryTexts", &diaryTexts);
    emscripten::function("diaryPrintPage", &diaryPrintPage);
    emscripten::function("diaryImport", &diaryImport);
    emscripten::function("diarySummary", &diarySummary);
    emscripten::function("diarySaved", &diarySaved);
    emscripten::function("diaryDeletedDay", &diaryDeletedDay);
    emscripten::function("diaryDeletedAll", &diary::deletedAllWords);
}

} // namespace pollen::web
