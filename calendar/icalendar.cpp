#include "icalendar.hpp"

#include "seasons.hpp"
#include "words.hpp"

#include <cstdio>

namespace pollen {

namespace {

constexpr std::string_view uidDomain = "@pollen-calendar";
constexpr std::string_view productId = "-//pollen-calendar//NONSGML pollen-calendar//BG";
constexpr std::string_view seasonEvent = ": сезон на полените";
constexpr std::string_view peakEvent = ": пик на полените";
constexpr std::string_view reminderWords = ": сезонът на полените започва след седмица, ";
// At nine in the morning a week before the first day: an all-day event starts at midnight,
// and a reminder then would be read by nobody.
constexpr std::string_view reminderTrigger = "-P6DT15H";
constexpr Date leapDay(int year) noexcept { return {year, 2, 29}; }

std::string digits(int value, int width)
{
    std::array<char, 12> text{};
    std::snprintf(text.data(), text.size(), "%0*d", width, value);
    return text.data();
}

std::string dateValue(const Date &date)
{
    return digits(date.year, 4) + digits(date.month, 2) + digits(date.day, 2);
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
        made.uid = stem + "-" + std::string(kind) + "-" + digits(first.month, 2) + digits(first.day, 2) +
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
        events[start].reminder = name + std::string(reminderWords) + spanWords(span, written);
}

void addLine(std::string &out, std::string_view name, std::string_view value)
{
    out += foldedLine(std::string(name) + ":" + std::string(value));
}

} // namespace

std::string addToCalendarName(int row)
{
    if (!isPlantRow(row))
        return {};
    return std::string(addToCalendarLink) + " сезона на " + listItem(plantName(row), spoken);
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
    std::string out;
    std::size_t room = maxLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // Back to the start of the character the cut would fall in.
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0U) == 0x80U)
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

std::string plantCalendar(int row, const Moment &stamp)
{
    if (!isPlantRow(row))
        return {};
    const std::string stampValue = dateValue(stamp.date) + "T" + digits(stamp.hour, 2) + digits(stamp.minute, 2) +
                                   digits(stamp.second, 2) + "Z";
    std::string out;
    addLine(out, "BEGIN", "VCALENDAR");
    addLine(out, "VERSION", "2.0");
    addLine(out, "PRODID", productId);
    addLine(out, "CALSCALE", "GREGORIAN");
    addLine(out, "METHOD", "PUBLISH");
    addLine(out, "X-WR-CALNAME", escapedText(std::string(shortAppName) + ": " + std::string(plantName(row))));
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
    addLine(out, "END", "VCALENDAR");
    return out;
}

} // namespace pollen
