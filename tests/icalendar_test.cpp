// Each plant's iCalendar file: the days its events take in common and leap years against the
// written calendar, and the file's form (lines, folds, escapes, identifiers) against RFC 5545.
#include "calendar/dates.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/pollen_table.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using pollen::CalendarEvent;
using pollen::Date;
using pollen::testing::writtenCalendar;
using pollen::testing::writtenLevel;

using Day = std::tuple<int, int, int>;

Day dayOf(const Date &date)
{
    return {date.year, date.month, date.day};
}

// The days an event takes in `year`, as a calendar expands a yearly all-day event: the first
// day moved to that year, the same number of days long.
std::set<Day> daysIn(const CalendarEvent &event, int year)
{
    std::set<Day> days;
    if (event.leapDayOnly && !pollen::isLeapYear(year))
        return days;
    int length = 0;
    for (Date d = event.first; !(d == event.end); d = pollen::nextDay(d))
        ++length;
    Date d{year, event.first.month, event.first.day};
    for (int i = 0; i < length; ++i, d = pollen::nextDay(d))
        days.insert(dayOf(d));
    return days;
}

// The days of `year` whose half-month the written calendar gives a level that `keep` takes.
template <typename Keep>
std::set<Day> writtenDays(int row, int year, Keep keep)
{
    std::set<Day> days;
    for (Date d{year, 1, 1}; d.year == year; d = pollen::nextDay(d))
        if (keep(writtenLevel(row, pollen::periodOfDate(d))))
            days.insert(dayOf(d));
    return days;
}

int writtenPeak(int row)
{
    int peak = 0;
    for (int period = 0; period < pollen::periodCount; ++period)
        peak = std::max(peak, writtenLevel(row, period));
    return peak;
}

std::vector<std::string> physicalLines(const std::string &file)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(file.substr(start, end - start));
    EXPECT_EQ(start, file.size()) << "the file does not end with CRLF";
    return lines;
}

bool validUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5U) == 6 ? 2 : (lead >> 4U) == 14 ? 3 : (lead >> 3U) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0U) != 0x80U)
                return false;
        i += length;
    }
    return true;
}

constexpr pollen::Moment stamp{{2026, 12, 19}, 7, 5, 9};

TEST(PlantEvents, EveryDayOfTheSeasonAndPeakAndNoOtherInCommonAndLeapYears)
{
    for (int row = 0; row < pollen::plantCount; ++row) {
        for (const int firstYear : {2026, 2027, 2028}) {
            const std::vector<CalendarEvent> events = pollen::plantEvents(row, firstYear);
            for (const int year : {2027, 2028, 2029, 2100}) {
                std::set<Day> season;
                std::set<Day> peak;
                for (const CalendarEvent &event : events) {
                    const std::set<Day> days = daysIn(event, year);
                    auto &into = event.uid.find("-season-") != std::string::npos ? season : peak;
                    for (const Day &day : days)
                        EXPECT_TRUE(into.insert(day).second) << event.uid << ": a day twice";
                }
                const int highest = writtenPeak(row);
                EXPECT_EQ(season, writtenDays(row, year, [](int level) { return level > 0; }))
                    << writtenCalendar()[static_cast<std::size_t>(row)].name << ", first year " << firstYear << ", " << year;
                EXPECT_EQ(peak, writtenDays(row, year, [highest](int level) { return level == highest; }))
                    << writtenCalendar()[static_cast<std::size_t>(row)].name << ", first year " << firstYear << ", " << year;
            }
        }
    }
}

TEST(PlantEvents, ARunOverTheEndOfFebruaryIsSplitAtItsLeapDay)
{
    // Брезови: from 16 February to 30 June, the peak all April.
    const std::vector<CalendarEvent> events = pollen::plantEvents(1, 2027);
    ASSERT_EQ(events.size(), 4U);
    const std::vector<std::tuple<std::string, Day, Day, bool>> expected{
        {"brezovi-season-0216@pollen-calendar", {2027, 2, 16}, {2027, 3, 1}, false},
        {"brezovi-season-0229@pollen-calendar", {2028, 2, 29}, {2028, 3, 1}, true},
        {"brezovi-season-0301@pollen-calendar", {2027, 3, 1}, {2027, 7, 1}, false},
        {"brezovi-peak-0401@pollen-calendar", {2027, 4, 1}, {2027, 5, 1}, false},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto &[uid, first, end, leapOnly] = expected[i];
        EXPECT_EQ(events[i].uid, uid);
        EXPECT_EQ(dayOf(events[i].first), first) << uid;
        EXPECT_EQ(dayOf(events[i].end), end) << uid;
        EXPECT_EQ(events[i].leapDayOnly, leapOnly) << uid;
    }
    // Only the season's first day is reminded of, once.
    EXPECT_EQ(events[0].reminder, "Брезови: сезонът на полените започва след седмица, 16 февруари – 30 юни");
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_TRUE(events[i].reminder.empty()) << events[i].uid;
    // In a leap first year the first part still ends on 28 February.
    EXPECT_EQ(dayOf(pollen::plantEvents(1, 2028)[0].end), (Day{2028, 2, 29}));
}

TEST(PlantEvents, EachRunOfTheSeasonHasOneReminderAndTheWordsOfTheSeason)
{
    for (int row = 0; row < pollen::plantCount; ++row) {
        const std::string name(pollen::plantName(row));
        int reminders = 0;
        for (const CalendarEvent &event : pollen::plantEvents(row, 2027)) {
            EXPECT_EQ(event.summary.rfind(name + ": ", 0), 0U) << event.summary;
            EXPECT_EQ(event.description.rfind(name + ": сезон ", 0), 0U) << event.description;
            reminders += event.reminder.empty() ? 0 : 1;
        }
        std::string digits = writtenCalendar()[static_cast<std::size_t>(row)].levels;
        int runs = 0;
        for (std::size_t i = 0; i < digits.size(); ++i)
            runs += digits[i] != '0' && (i == 0 || digits[i - 1] == '0') ? 1 : 0;
        EXPECT_EQ(reminders, runs) << name;
    }
    EXPECT_TRUE(pollen::plantEvents(-1, 2027).empty());
    EXPECT_TRUE(pollen::plantEvents(pollen::plantCount, 2027).empty());
}

TEST(ICalendarText, EscapesWhatRfc5545Escapes)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Щир, лобода", "Щир\\, лобода"},
        {"a;b", "a\\;b"},
        {"back\\slash", "back\\\\slash"},
        {"two\nlines", "two\\nlines"},
        {"dos\r\nline", "dos\\nline"},
        {"16–30 април: Дъб – силно", "16–30 април: Дъб – силно"},
    };
    for (const auto &[text, escaped] : cases)
        EXPECT_EQ(pollen::escapedText(text), escaped) << text;
}

TEST(ICalendarText, FoldsAt75OctetsNeverWithinACharacter)
{
    const std::string a75(75, 'a');
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "\r\n"},
        {a75, a75 + "\r\n"},
        {a75 + "b", a75 + "\r\n b\r\n"},
        // 74 octets then a two-byte letter, which would end at octet 76: it moves to the fold.
        {std::string(74, 'a') + "я", std::string(74, 'a') + "\r\n я\r\n"},
    };
    for (const auto &[line, folded] : cases)
        EXPECT_EQ(pollen::foldedLine(line), folded) << line;
    for (const std::string &line : {std::string(400, 'x'), std::string("DESCRIPTION:") + std::string(300, 'a') +
                                                               "Сезон от шестнадесети февруари до тридесети юни"}) {
        const std::string folded = pollen::foldedLine(line);
        std::string unfolded;
        bool first = true;
        for (const std::string &physical : physicalLines(folded)) {
            EXPECT_LE(physical.size(), pollen::maxLineOctets);
            EXPECT_TRUE(validUtf8(physical)) << physical;
            unfolded += first ? physical : physical.substr(1);
            EXPECT_TRUE(first || physical.front() == ' ');
            first = false;
        }
        EXPECT_EQ(unfolded, line);
    }
}

TEST(PlantCalendar, EveryFileIsWellFormed)
{
    std::set<std::string> uids;
    std::set<std::string> names;
    for (int row = 0; row < pollen::plantCount; ++row) {
        const std::string file = pollen::plantCalendar(row, stamp);
        const std::string name = pollen::plantCalendarFileName(row);
        EXPECT_TRUE(names.insert(name).second) << name;
        for (const char c : name)
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-' || c == '.') << name;
        EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1) << "a bare line feed";
        const std::vector<std::string> lines = physicalLines(file);
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
        EXPECT_EQ(lines.back(), "END:VCALENDAR");
        int events = 0;
        int alarms = 0;
        for (const std::string &line : lines) {
            EXPECT_LE(line.size(), pollen::maxLineOctets) << line;
            EXPECT_TRUE(validUtf8(line)) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos);
            if (line.rfind("UID:", 0) == 0) {
                EXPECT_TRUE(uids.insert(line).second) << line;
            }
            events += line == "BEGIN:VEVENT" ? 1 : 0;
            alarms += line == "BEGIN:VALARM" ? 1 : 0;
            if (line.rfind("DTSTAMP:", 0) == 0) {
                EXPECT_EQ(line, "DTSTAMP:20261219T070509Z");
            }
            if (line.rfind("TRIGGER", 0) == 0) {
                EXPECT_EQ(line, "TRIGGER:-P6DT15H");
            }
        }
        EXPECT_EQ(events, static_cast<int>(pollen::plantEvents(row, 2026).size()));
        EXPECT_GE(alarms, 1);
        for (const std::string_view property : {"VERSION:2.0", "PRODID:", "DTSTART;VALUE=DATE:2026", "RRULE:FREQ=YEARLY",
                                                "X-WR-CALNAME:Полени: "})
            EXPECT_NE(file.find(property), std::string::npos) << property;
    }
    EXPECT_EQ(pollen::plantCalendarFileName(2), "dab.ics");
    EXPECT_EQ(pollen::plantCalendarFileName(8), "shtir-loboda.ics");
    EXPECT_NE(pollen::plantCalendar(8, stamp).find("SUMMARY:Щир\\, лобода: сезон на полените\r\n"), std::string::npos);
    EXPECT_TRUE(pollen::plantCalendar(-1, stamp).empty());
    EXPECT_TRUE(pollen::plantCalendarFileName(pollen::plantCount).empty());
}

} // namespace
