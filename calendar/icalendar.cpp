#include "icalendar.hpp"

#include "seasons.hpp"
#include "words.hpp"

#include <stdexcept>

namespace pollen {

namespace {

constexpr std::string_view uidDomain = "@pollen-calendar";
constexpr std::string_view productId = "-//pollen-calendar//NONSGML pollen-calendar//BG";
constexpr std::string_view seasonEvent = ": сезон на полените";
constexpr std::string_view peakEvent = ": пик на полените";
constexpr std::string_view reminderWords = ": сезонът на полените започва след седмица (";
constexpr std::string_view reminderClose = ")";
// At nine in the morning a week before the first day: an all-day event starts at midnight,
// and a reminder then would be read by nobody.
constexpr std::string_view reminderTrigger = "-P6DT15H";
constexpr Date leapDay(int year) noexcept { return {year, 2, 29}; }

std::string dateValue(const Date &date)
{
    return zeroPadded(date.year, 4) + zeroPadded(date.month, 2) + zeroPadded(date.day, 2);
}

int firstLeapYear(int from)
{
    while (!isLeapYear(from))
        ++from;
    return from;
}

Date firstDay(int period, int year)
{
    return {year, monthOfPeriod(period) + 1, firstDayOf(period)};
}

Date lastDay(int period, int year)
{
    const int month = monthOfPeriod(period) + 1;
    return {year, month, isFirstHalf(period) ? firstHalfLastDay : daysInMonth(year, month)};
}

// The events of one run, and the reminder on the first of them.
void addRun(std::vector<CalendarEvent> &events, int row, const Span &span, std::string_view kind,
            std::string_view summary, bool reminds, int year)
{
    const std::string name(plantName(row));
    const std::string stem = plantFileStem(row);
    const auto event = [&](const Date &first, const Date &last, bool leapDayOnly) {
        CalendarEvent made;
        made.uid = stem + "-" + std::string(kind) + "-" + zeroPadded(first.month, 2) + zeroPadded(first.day, 2) +
                   std::string(uidDomain);
        made.summary = name + std::string(summary);
        made.description = plantSeasonText(row, -1, written);
        made.first = first;
        made.end = nextDay(last);
        made.leapDayOnly = leapDayOnly;
        events.push_back(made);
    };
    const std::size_t start = events.size();
    const int february = periodsPerMonth + 1; // its second half
    if (span.first <= february && span.last >= february) {
        const Date leap = leapDay(firstLeapYear(year));
        event(firstDay(span.first, year), {year, 2, 28}, false);
        event(leap, leap, true);
        if (span.last > february)
            event({year, 3, 1}, lastDay(span.last, year), false);
    } else {
        event(firstDay(span.first, year), lastDay(span.last, year), false);
    }
    if (reminds)
        events[start].reminder = name + std::string(reminderWords) + spanWords(span, written) + std::string(reminderClose);
}

// Where the text stops being UTF-8 (RFC 3629: no overlong form, no surrogate, nothing past
// U+10FFFF), or its size where it is UTF-8 to the end.
std::size_t utf8Length(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return i;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0U) != 0x80U)
                return i;
        // The forms whose continuation alone tells they are overlong, a surrogate or too high.
        const auto second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second >= 0x90))
            return i;
        i += length;
    }
    return i;
}

void addLine(std::string &out, std::string_view name, std::string_view value)
{
    out += foldedLine(std::string(name) + ":" + std::string(value));
}

} // namespace

std::string addToCalendarName(int row, const Form &form)
{
    if (!isPlantRow(row))
        return {};
    return "Добавяне на сезона на " + listItem(plantName(row), form) + " в календара";
}

std::string plantFileStem(int row)
{
    if (!isPlantRow(row))
        return {};
    return std::string(transliterated(plantName(row)).view());
}

std::string plantCalendarFileName(int row)
{
    return isPlantRow(row) ? plantFileStem(row) + ".ics" : std::string();
}

std::vector<CalendarEvent> plantEvents(int row, int firstYear)
{
    std::vector<CalendarEvent> events;
    if (!isPlantRow(row))
        return events;
    const Levels levels = plantLevels(row);
    for (const Span &span : seasonSpans(levels))
        addRun(events, row, span, "season", seasonEvent, true, firstYear);
    for (const Span &span : strongestSpans(levels))
        addRun(events, row, span, "peak", peakEvent, false, firstYear);
    return events;
}

std::string escapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
        case ';':
        case ',':
            out += '\\';
            out += c;
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string foldedLine(std::string_view line)
{
    // A fold backs up to the start of a character, which only UTF-8 says where it is.
    if (const std::size_t valid = utf8Length(line); valid != line.size())
        throw std::invalid_argument("an iCalendar line that is not UTF-8 from octet " + std::to_string(valid));
    std::string out;
    std::size_t room = maxLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // Back to the start of the character the cut would fall in.
        while ((static_cast<unsigned char>(line[cut]) & 0xC0U) == 0x80U)
            --cut;
        out += line.substr(0, cut);
        out += "\r\n ";
        line.remove_prefix(cut);
        room = maxLineOctets - 1; // the fold's space counts
    }
    out += line;
    out += "\r\n";
    return out;
}

namespace {

// A calendar named `name` of the events of `rows`, each plant's as its own file has them.
std::string calendarOf(std::string_view name, const std::vector<int> &rows, const Moment &stamp)
{
    const std::string stampValue = dateValue(stamp.date) + "T" + zeroPadded(stamp.hour, 2) + zeroPadded(stamp.minute, 2) +
                                   zeroPadded(stamp.second, 2) + "Z";
    std::string out;
    addLine(out, "BEGIN", "VCALENDAR");
    addLine(out, "VERSION", "2.0");
    addLine(out, "PRODID", productId);
    addLine(out, "CALSCALE", "GREGORIAN");
    // No METHOD: the file is for import, not an iTIP message, whose PUBLISH would need an
    // ORGANIZER.
    addLine(out, "X-WR-CALNAME", escapedText(std::string(shortAppName) + ": " + std::string(name)));
    for (const int row : rows) {
        for (const CalendarEvent &event : plantEvents(row, stamp.date.year)) {
            addLine(out, "BEGIN", "VEVENT");
            addLine(out, "UID", event.uid);
            addLine(out, "DTSTAMP", stampValue);
            addLine(out, "DTSTART;VALUE=DATE", dateValue(event.first));
            addLine(out, "DTEND;VALUE=DATE", dateValue(event.end));
            addLine(out, "RRULE", event.leapDayOnly ? "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29" : "FREQ=YEARLY");
            addLine(out, "SUMMARY", escapedText(event.summary));
            addLine(out, "DESCRIPTION", escapedText(event.description));
            // A season keeps no one from anything else that day.
            addLine(out, "TRANSP", "TRANSPARENT");
            if (!event.reminder.empty()) {
                addLine(out, "BEGIN", "VALARM");
                addLine(out, "ACTION", "DISPLAY");
                addLine(out, "DESCRIPTION", escapedText(event.reminder));
                addLine(out, "TRIGGER", reminderTrigger);
                addLine(out, "END", "VALARM");
            }
            addLine(out, "END", "VEVENT");
        }
    }
    addLine(out, "END", "VCALENDAR");
    return out;
}

} // namespace

std::string plantCalendar(int row, const Moment &stamp)
{
    if (!isPlantRow(row))
        return {};
    return calendarOf(plantName(row), {row}, stamp);
}

std::string plantsCalendar(const std::vector<int> &rows, const Moment &stamp)
{
    if (rows.empty())
        return {};
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!isPlantRow(rows[i]) || (i > 0 && rows[i] <= rows[i - 1]))
            return {};
    return calendarOf(myPlantsTitle, rows, stamp);
}

} // namespace pollen
