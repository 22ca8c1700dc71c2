// The calendar's core as the page sees it. The page's fixed parts are written by the build
// from the same core (web/page.cpp); here the page asks for the words whenever the date or the
// selection changes, for the inks whenever its colour scheme changes, and for the colours the
// core's painting gives each cell.
//
// Each answer is left in one buffer, as JSON or as the text or bytes themselves, which the page
// reads in one piece (web/calendar.js); a text or file the page gives goes the same way, into the
// question's buffer. Plain C functions keep the loader small: no type registry crosses over.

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

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pollen::web {

namespace {

// A JSON text written front to back: each value after the first in an array or object gets
// its comma, and a key's value none.
class Json {
public:
    Json &open(char bracket)
    {
        separate();
        m_text += bracket;
        m_first = true;
        return *this;
    }
    Json &close(char bracket)
    {
        m_text += bracket;
        m_first = false;
        return *this;
    }
    Json &key(std::string_view name)
    {
        string(name);
        m_text += ':';
        m_first = true;
        return *this;
    }
    Json &string(std::string_view text)
    {
        separate();
        m_text += '"';
        for (const char c : text) {
            if (c == '"' || c == '\\') {
                m_text += '\\';
                m_text += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                m_text += "\\u00";
                m_text += hexDigits[static_cast<unsigned char>(c) >> 4];
                m_text += hexDigits[static_cast<unsigned char>(c) & 0xF];
            } else {
                m_text += c;
            }
        }
        m_text += '"';
        return *this;
    }
    Json &number(long long value)
    {
        separate();
        m_text += std::to_string(value);
        return *this;
    }
    // A mean score or a type size: nine decimals are far finer than anything drawn from it.
    // Whole parts up to 10^18 are written exactly.
    Json &number(double value)
    {
        constexpr long long scale = 1'000'000'000;
        const double magnitude = std::fabs(value);
        auto whole = static_cast<long long>(magnitude);
        long long part = std::llround((magnitude - static_cast<double>(whole)) * scale);
        if (part == scale)
            ++whole, part = 0;
        separate();
        if (value < 0 && (whole != 0 || part != 0))
            m_text += '-';
        m_text += std::to_string(whole);
        if (part != 0) {
            std::string digits = zeroPadded(static_cast<int>(part), 9);
            digits.erase(digits.find_last_not_of('0') + 1);
            m_text += '.' + digits;
        }
        return *this;
    }
    Json &number(int value) { return number(static_cast<long long>(value)); }
    Json &boolean(bool value)
    {
        separate();
        m_text += value ? "true" : "false";
        return *this;
    }
    Json &null()
    {
        separate();
        m_text += "null";
        return *this;
    }
    template <typename Value> Json &field(std::string_view name, const Value &value)
    {
        key(name);
        if constexpr (std::is_same_v<Value, bool>)
            return boolean(value);
        else if constexpr (std::is_arithmetic_v<Value>)
            return number(value);
        else
            return string(value);
    }
    [[nodiscard]] std::string take() { return std::move(m_text); }

private:
    static constexpr std::string_view hexDigits = "0123456789abcdef";
    void separate()
    {
        if (!m_first)
            m_text += ',';
        m_first = false;
    }
    std::string m_text;
    bool m_first = true;
};

// What the page gave with its question, and the core's answer to it.
std::string questionText;
std::string answerText;

// A fixed colour and the caption's ink on it, for the page's text colour `pageText`.
void paint(Json &json, Colour background, Colour pageText)
{
    json.open('{').field("background", hexColour(background)).field("ink", hexColour(inkFor(background, pageText)))
        .close('}');
}

Colour fromPage(unsigned rgb)
{
    return Colour{rgb & 0xFFFFFFU};
}

// Each label's fixed colour and the ink on it for a page whose text colour is `pageText`
// (0xRRGGBB), in the page's order of labels; null for a swatch, which the legend colouring sets.
std::string labelPaints(unsigned pageText)
{
    Json json;
    json.open('[');
    for (const layout::LabelRow &row : layout::labelRows) {
        if (row.background)
            paint(json, *row.background, fromPage(pageText));
        else
            json.null();
    }
    return json.close(']').take();
}

// The ink of today's mark, on the window's background.
std::string markerInk(unsigned pageText)
{
    return hexColour(inkFor(palette::windowBackground, fromPage(pageText)));
}

// A part's words as the page takes them: its name for a voice, its description, its tooltip;
// left open for more fields.
Json &partWords(Json &json, const PartWords &words)
{
    return json.open('{').field("name", words.name).field("description", words.description)
        .field("tooltip", words.tooltip);
}

// The words that follow the date and the selection: each cell's name (spoken) and tooltip
// (written), each plant's season, and today's mark. `row` outside 0..9: no plant selected;
// a date that does not exist: no today.
std::string words(int row, int year, int month, int day)
{
    const Date date{year, month, day};
    const int today = periodOfDate(date);
    const PartWords mark = todayMarkWords(date);
    Json json;
    json.open('{').field("todayPeriod", today).field("today", mark.name).field("todayTooltip", mark.tooltip);
    json.key("cells").open('[');
    for (int period = 0; period < periodCount; ++period)
        partWords(json, cellPartWords(period, row, today)).close('}');
    json.close(']').key("plants").open('[');
    for (int plant = 0; plant < plantCount; ++plant)
        partWords(json, plantPartWords(plant, today)).close('}');
    return json.close(']').close('}').take();
}

// The row of a plant named as the address's fragment carries it, or -1.
std::string plantRow(std::string_view name)
{
    for (int row = 0; row < plantCount; ++row)
        if (plantName(row) == name)
            return std::to_string(row);
    return "-1";
}

// The painting's view, as the page takes it: the selected row is the page's list's, the levels
// the table's, and every colour set is written down, with the ink for it, for the page to apply
// to its cell or swatch in the same order.
class PageView final : public CalendarView {
public:
    PageView(int selected, unsigned pageText) : m_selected(selected), m_text(fromPage(pageText))
    {
        m_colours.open('[');
    }

    [[nodiscard]] int selectedRow() const override { return m_selected; }
    [[nodiscard]] std::string_view levelText(int period, int row) const override
    {
        return pollen::levelText(period, row);
    }
    void setCellColour(int period, Colour colour) override { set(period, colour); }
    void setSwatchColour(int swatch, Colour colour) override { set(swatch, colour); }
    [[nodiscard]] std::string colours() { return m_colours.close(']').take(); }

private:
    void set(int part, Colour colour)
    {
        m_colours.open('[').number(part).string(hexColour(colour)).string(hexColour(inkFor(colour, m_text))).close(']');
    }
    int m_selected = -1;
    Colour m_text{};
    Json m_colours;
};

// The cells' colours for the selected row, each cell's reset and paint in order: [cell,
// background, ink].
std::string paintPage(int selected, unsigned pageText)
{
    PageView view(selected, pageText);
    paintPeriods(view);
    return view.colours();
}

// The swatches' colours: [swatch, background, ink].
std::string colourPageLegend(unsigned pageText)
{
    PageView view(-1, pageText);
    colourLegend(view);
    return view.colours();
}

// A printed sheet as the page draws it: its size as the sheet's width and the height down to its
// last box and the margin under it; its boxes in tenths of a millimetre, their colours as a
// style sheet takes them and their type in the same units. Left open for more fields.
Json &sheetOf(Json &json, const std::vector<print::Box> &boxes)
{
    const int height = print::pageBottom(boxes) + print::margin;
    json.open('{')
        .field("viewBox", "0 0 " + std::to_string(print::sheetWidth) + ' ' + std::to_string(height))
        .field("width", print::millimetres(print::sheetWidth))
        .field("height", print::millimetres(height))
        .field("lineWidth", print::lineWidth)
        .field("lineInk", hexColour(print::lineInk))
        .field("inset", print::textInset);
    json.key("boxes").open('[');
    for (const print::Box &box : boxes) {
        json.open('{').field("left", box.left).field("top", box.top).field("width", box.width)
            .field("height", box.height);
        if (box.fill)
            json.field("fill", hexColour(*box.fill));
        else
            json.key("fill").null();
        json.field("text", box.text).field("centred", box.centred).field("size", box.points * print::tenthsPerPoint)
            .field("bold", box.bold).field("ink", hexColour(box.ink())).field("outlined", box.outlined).close('}');
    }
    return json.close(']');
}

// The printed page for the address's fragment (after "#"): the overview's rows as it shows
// them, dated `year-month-day`; and a plant's own sheet, for the calendar's screen.
std::string printPage(std::string_view fragment, int year, int month, int day)
{
    const OverviewAddress address = parseOverviewFragment(fragment).value_or(OverviewAddress{});
    Json json;
    return sheetOf(json, print::pageBoxes(address, {year, month, day})).field("title", print::pageTitle(address))
        .close('}').take();
}
std::string plantPrintPage(int row, int year, int month, int day)
{
    Json json;
    return sheetOf(json, print::plantPageBoxes(row, {year, month, day})).field("title", print::plantPageTitle(row))
        .close('}').take();
}

// The overview. A set of plants crosses as a number, bit N for plant N, as the core keeps it.
PlantSet setOf(unsigned bits)
{
    return static_cast<PlantSet>(bits & allPlants);
}

// What the overview's heading, the tab and the print button say for the set as it is shown.
std::string shownNames(unsigned mine, bool onlyMine)
{
    const OverviewAddress shown{setOf(mine), onlyMine};
    Json json;
    return json.open('{').field("heading", overviewHeading(shown)).field("title", print::pageTitle(shown))
        .field("print", print::printName(shown)).close('}').take();
}
// What the calendar's print button says for that plant (every plant for none).
std::string plantPrintName(int row)
{
    return isPlantRow(row) ? print::plantPrintName(row) : print::printName({});
}

// The rows the overview shows, in order: each plant's row, -1 for my plants.
std::string overviewShown(unsigned mine, bool onlyMine)
{
    Json json;
    json.open('[');
    for (const OverviewRow &row : overviewRows(setOf(mine), onlyMine))
        json.number(row.row);
    return json.close(']').take();
}

// A row's header and cells as the date has them: each cell's words, level and sign.
void rowOf(Json &json, const OverviewRow &row, PlantSet mine, int today)
{
    json.open('{').field("row", row.row).key("header");
    partWords(json, overviewRowWords(row, mine, today)).close('}');
    json.key("cells").open('[');
    for (int period = 0; period < periodCount; ++period) {
        const int level = row.levels[static_cast<std::size_t>(period)];
        partWords(json, overviewCellPartWords(row, period, mine, today)).field("level", level)
            .field("sign", levelSign(level)).close('}');
    }
    json.close(']').close('}');
}

// The row of my plants on a date; null for no plant chosen.
std::string myPlantsRow(unsigned mine, int year, int month, int day)
{
    const PlantSet set = setOf(mine);
    const std::vector<OverviewRow> rows = overviewRows(set, true);
    if (rows.empty() || isPlantRow(rows.back().row))
        return "null";
    Json json;
    rowOf(json, rows.back(), set, periodOfDate({year, month, day}));
    return json.take();
}

// Every plant's row on a date (their words follow today), and today's half-month.
std::string overviewWords(int year, int month, int day)
{
    const int today = periodOfDate({year, month, day});
    Json json;
    json.open('{').field("todayPeriod", today).key("rows").open('[');
    for (const OverviewRow &row : overviewRows(noPlants, false))
        rowOf(json, row, noPlants, today);
    return json.close(']').close('}').take();
}

std::string fragmentOf(unsigned mine, bool onlyMine)
{
    return overviewFragment({setOf(mine), onlyMine});
}

// The overview's address read back: {mine, onlyMine}, or null for any other fragment.
std::string parseFragment(std::string_view fragment)
{
    const std::optional<OverviewAddress> address = parseOverviewFragment(fragment);
    if (!address)
        return "null";
    Json json;
    return json.open('{').field("mine", static_cast<int>(address->mine)).field("onlyMine", address->onlyMine)
        .close('}').take();
}

// The overview's headers' fixed colours and the ink on them for the page's text colour.
std::string overviewInks(unsigned pageText)
{
    Json json;
    json.open('{').key("months").open('[');
    for (int month = 0; month < monthCount; ++month)
        paint(json, monthColour(month), fromPage(pageText));
    json.close(']').key("halves").open('[');
    for (int period = 0; period < periodCount; ++period)
        paint(json, stripeColour(period), fromPage(pageText));
    return json.close(']').close('}').take();
}

// What is in the air today for my plants (every plant for none): {written, spoken}.
std::string todayInTheAir(unsigned mine, int year, int month, int day)
{
    Json json;
    return json.open('{').field("written", todayInTheAirWords({year, month, day}, setOf(mine), written))
        .field("spoken", todayInTheAirWords({year, month, day}, setOf(mine), spoken)).close('}').take();
}

// The calendar file of my plants, stamped as the site's own files are (when they were made, in
// UTC): the same events under the same UIDs as each plant's file. Empty for no plant.
std::string myPlantsCalendar(unsigned mine, int year, int month, int day, int hour, int minute, int second)
{
    return plantsCalendar(plantRows(setOf(mine)), {{year, month, day}, hour, minute, second});
}

// The diary. The page's store keeps a day as {date: "YYYY-MM-DD", answers: [8 grades]}; it
// crosses as one line, its date and its grades after tabs (web/calendar.js), a grade that is no
// whole number as -1. What is not such a day is left out.
std::vector<diary::Entry> entriesOf(std::string_view lines)
{
    std::vector<diary::Entry> out;
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));

        std::vector<std::string_view> fields;
        for (std::size_t tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
            fields.push_back(line.substr(0, tab));
        fields.push_back(line);
        if (fields.size() != 1 + static_cast<std::size_t>(diary::questionCount))
            continue;
        const std::optional<Date> date = diary::dateFromIso(fields[0]);
        if (!date)
            continue;
        diary::Entry entry{*date, {}};
        for (int q = 0; q < diary::questionCount; ++q) {
            const std::string_view grade = fields[static_cast<std::size_t>(q) + 1];
            const bool digit = grade.size() == 1 && grade[0] >= '0' && grade[0] <= '9';
            entry.answers[static_cast<std::size_t>(q)] = digit ? grade[0] - '0' : -1;
        }
        if (diary::isEntry(entry))
            out.push_back(entry);
    }
    return out;
}

void daysOf(Json &json, const std::vector<diary::Entry> &entries)
{
    json.open('[');
    for (const diary::Entry &entry : entries) {
        json.open('{').field("date", diary::isoDate(entry.date)).key("answers").open('[');
        for (const int answer : entry.answers)
            json.number(answer);
        json.close(']').field("words", diary::entryWords(entry)).close('}');
    }
    json.close(']');
}

// The days as the page shows them: one a day, in order of date, each with its words.
std::string diaryDays(std::string_view days)
{
    Json json;
    daysOf(json, diary::byDate(entriesOf(days)));
    return json.take();
}

// The file as bytes, its byte order mark and all: a text the page decoded would lose the mark.
std::string diaryCsv(std::string_view days)
{
    return diary::csv(entriesOf(days));
}

// The fixed words the diary's page says, for what it meets as it keeps the days.
std::string diaryTexts()
{
    Json json;
    return json.open('{').field("storageFull", diary::storageFull).field("storageFailed", diary::storageFailed)
        .field("undone", diary::undoneWords).field("fileName", diary::csvFileName).close('}').take();
}

// A file taken back: its days, which the page's store merges by date, and the words for them;
// or {error} and nothing.
std::string diaryImport(std::string_view text)
{
    const diary::CsvRead read = diary::readCsv(text);
    Json json;
    json.open('{');
    if (read.error)
        return json.field("error", diary::refusalWords(*read.error)).close('}').take();
    json.key("taken");
    daysOf(json, read.entries);
    return json.field("words", diary::importedWords(static_cast<int>(read.entries.size()))).close('}').take();
}

// The half-months and the plants' match, for my plants (all for none).
std::string diarySummary(std::string_view days, unsigned mine)
{
    const std::vector<diary::Entry> entries = diary::byDate(entriesOf(days));
    Json json;
    json.open('{').key("halves").open('[');
    for (const diary::HalfMonthSummary &half : diary::halfMonthSummaries(entries))
        json.open('{').field("days", half.days).field("symptoms", half.symptoms).field("medication", half.medication)
            .close('}');
    json.close(']').key("matches").open('[');
    for (const diary::PlantMatch &match : diary::plantMatches(entries, setOf(mine)))
        json.string(diary::matchWords(match));
    json.close(']').field("tooFew", static_cast<int>(entries.size()) < diary::leastDaysToMatch
                                       ? diary::tooFewDaysWords(static_cast<int>(entries.size()))
                                       : std::string{});
    return json.close('}').take();
}

// The allergist's sheet of the days, for my plants (every plant for none), dated `year-month-day`.
std::string diaryPrintPage(std::string_view days, unsigned mine, int year, int month, int day)
{
    Json json;
    return sheetOf(json, print::diaryPageBoxes(setOf(mine), entriesOf(days), {year, month, day})).close('}').take();
}

// What the status says once an answer is kept or a day deleted, as a voice says it.
std::string diarySaved(std::string_view date, int question, int grade)
{
    const std::optional<Date> day = diary::dateFromIso(date);
    return day ? diary::savedWords(*day, question, grade, spoken) : std::string{};
}

std::string diaryDeletedDay(std::string_view date)
{
    const std::optional<Date> day = diary::dateFromIso(date);
    return day ? diary::deletedDayWords(*day, spoken) : std::string{};
}

} // namespace

} // namespace pollen::web

// What the page calls. Each leaves its answer for `answerBytes` and `answerSize`; each that
// takes a text or a file reads it from the question's buffer, which `questionBuffer` sizes.
extern "C" {
namespace web = pollen::web;

EMSCRIPTEN_KEEPALIVE char *questionBuffer(std::uint32_t size)
{
    web::questionText.assign(size, '\0');
    return web::questionText.data();
}
EMSCRIPTEN_KEEPALIVE const char *answerBytes() { return web::answerText.data(); }
EMSCRIPTEN_KEEPALIVE std::uint32_t answerSize() { return static_cast<std::uint32_t>(web::answerText.size()); }

EMSCRIPTEN_KEEPALIVE void labelPaints(unsigned pageText) { web::answerText = web::labelPaints(pageText); }
EMSCRIPTEN_KEEPALIVE void markerInk(unsigned pageText) { web::answerText = web::markerInk(pageText); }
EMSCRIPTEN_KEEPALIVE void words(int row, int year, int month, int day) { web::answerText = web::words(row, year, month, day); }
EMSCRIPTEN_KEEPALIVE void plantRow() { web::answerText = web::plantRow(web::questionText); }
EMSCRIPTEN_KEEPALIVE void paintPeriods(int selected, unsigned pageText) { web::answerText = web::paintPage(selected, pageText); }
EMSCRIPTEN_KEEPALIVE void colourLegend(unsigned pageText) { web::answerText = web::colourPageLegend(pageText); }
EMSCRIPTEN_KEEPALIVE void printPage(int year, int month, int day)
{
    web::answerText = web::printPage(web::questionText, year, month, day);
}
EMSCRIPTEN_KEEPALIVE void plantPrintPage(int row, int year, int month, int day)
{
    web::answerText = web::plantPrintPage(row, year, month, day);
}
EMSCRIPTEN_KEEPALIVE void shownNames(unsigned mine, bool onlyMine) { web::answerText = web::shownNames(mine, onlyMine); }
EMSCRIPTEN_KEEPALIVE void plantPrintName(int row) { web::answerText = web::plantPrintName(row); }
EMSCRIPTEN_KEEPALIVE void overviewShown(unsigned mine, bool onlyMine) { web::answerText = web::overviewShown(mine, onlyMine); }
EMSCRIPTEN_KEEPALIVE void myPlantsRow(unsigned mine, int year, int month, int day)
{
    web::answerText = web::myPlantsRow(mine, year, month, day);
}
EMSCRIPTEN_KEEPALIVE void overviewWords(int year, int month, int day) { web::answerText = web::overviewWords(year, month, day); }
EMSCRIPTEN_KEEPALIVE void overviewFragment(unsigned mine, bool onlyMine) { web::answerText = web::fragmentOf(mine, onlyMine); }
EMSCRIPTEN_KEEPALIVE void parseOverviewFragment() { web::answerText = web::parseFragment(web::questionText); }
EMSCRIPTEN_KEEPALIVE void overviewInks(unsigned pageText) { web::answerText = web::overviewInks(pageText); }
EMSCRIPTEN_KEEPALIVE void myPlantsCalendar(unsigned mine, int year, int month, int day, int hour, int minute, int second)
{
    web::answerText = web::myPlantsCalendar(mine, year, month, day, hour, minute, second);
}
EMSCRIPTEN_KEEPALIVE void todayInTheAir(unsigned mine, int year, int month, int day)
{
    web::answerText = web::todayInTheAir(mine, year, month, day);
}
EMSCRIPTEN_KEEPALIVE void diaryDays() { web::answerText = web::diaryDays(web::questionText); }
EMSCRIPTEN_KEEPALIVE void diaryCsv() { web::answerText = web::diaryCsv(web::questionText); }
EMSCRIPTEN_KEEPALIVE void diaryTexts() { web::answerText = web::diaryTexts(); }
EMSCRIPTEN_KEEPALIVE void diaryPrintPage(unsigned mine, int year, int month, int day)
{
    web::answerText = web::diaryPrintPage(web::questionText, mine, year, month, day);
}
EMSCRIPTEN_KEEPALIVE void diaryImport() { web::answerText = web::diaryImport(web::questionText); }
EMSCRIPTEN_KEEPALIVE void diarySummary(unsigned mine) { web::answerText = web::diarySummary(web::questionText, mine); }
EMSCRIPTEN_KEEPALIVE void diarySaved(int question, int grade) { web::answerText = web::diarySaved(web::questionText, question, grade); }
EMSCRIPTEN_KEEPALIVE void diaryDeletedDay() { web::answerText = web::diaryDeletedDay(web::questionText); }
EMSCRIPTEN_KEEPALIVE void diaryDeletedAll(int days) { web::answerText = pollen::diary::deletedAllWords(days); }
}
