// Each plant's iCalendar file: the days its events take in common and leap years against the
// written calendar, and the file's form (lines, folds, escapes, identifiers) against RFC 5545.
#include "calendar/dates.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/pollen_table.hpp"
#include "written_calendar.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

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

// The days an event takes in `year`, as a calendar expands a yearly all-day event: none before
// the year it starts in, else the first day moved to that year, the same number of days long.
std::set<Day> daysIn(const CalendarEvent &event, int year)
{
    std::set<Day> days;
    if ((event.leapDayOnly && !pollen::isLeapYear(year)) || year < event.first.year)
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

// The file's content lines, each fold undone.
std::vector<std::string> contentLines(const std::string &file)
{
    std::vector<std::string> lines;
    for (const std::string &physical : physicalLines(file)) {
        if (!physical.empty() && physical.front() == ' ' && !lines.empty())
            lines.back() += physical.substr(1);
        else
            lines.push_back(physical);
    }
    return lines;
}

// Each VEVENT of the file, its content lines from BEGIN to END.
std::vector<std::vector<std::string>> eventsOf(const std::string &file)
{
    std::vector<std::vector<std::string>> events;
    bool inside = false;
    for (const std::string &line : contentLines(file)) {
        if (line == "BEGIN:VEVENT") {
            events.emplace_back();
            inside = true;
        }
        if (inside)
            events.back().push_back(line);
        if (line == "END:VEVENT")
            inside = false;
    }
    return events;
}

// The value of the one line of `lines` named `name` (with its parameters), or "(none)" or
// "(twice)".
std::string valueOf(const std::vector<std::string> &lines, std::string_view name)
{
    std::string value = "(none)";
    for (const std::string &line : lines) {
        if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 && line[name.size()] == ':') {
            if (value != "(none)")
                return "(twice)";
            value = line.substr(name.size() + 1);
        }
    }
    return value;
}

TEST(PlantEvents, EveryDayOfTheSeasonAndPeakAndNoOtherInCommonAndLeapYears)
{
    for (int row = 0; row < pollen::plantCount; ++row) {
        // The first year common, leap (a file saved on a day of 2028 holds its 29 February),
        // and the year before a leap year.
        for (const int firstYear : {2026, 2027, 2028, 2099}) {
            const std::vector<CalendarEvent> events = pollen::plantEvents(row, firstYear);
            for (const int year : {2027, 2028, 2029, 2100, 2104}) {
                if (year < firstYear)
                    continue;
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
    EXPECT_EQ(events[0].reminder, "Брезови: сезонът на полените започва след седмица (16\u00A0февруари\u00A0– 30\u00A0юни)");
    for (std::size_t i = 1; i < events.size(); ++i)
        EXPECT_TRUE(events[i].reminder.empty()) << events[i].uid;
    // In a leap first year the first part still ends on 28 February, and the leap day is that
    // year's; from a year before a century the next leap day is four years on, not one.
    EXPECT_EQ(dayOf(pollen::plantEvents(1, 2028)[0].end), (Day{2028, 2, 29}));
    EXPECT_EQ(dayOf(pollen::plantEvents(1, 2028)[1].first), (Day{2028, 2, 29}));
    EXPECT_EQ(dayOf(pollen::plantEvents(1, 2099)[1].first), (Day{2104, 2, 29}));
    EXPECT_EQ(dayOf(pollen::plantEvents(1, 2029)[1].first), (Day{2032, 2, 29}));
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
        {"16–30\u00A0април: Дъб\u00A0– силно", "16–30\u00A0април: Дъб\u00A0– силно"},
    };
    for (const auto &[text, escaped] : cases)
        EXPECT_EQ(pollen::escapedText(text), escaped) << text;
}

TEST(FileNames, TheOfficialTransliteration)
{
    // At run time as well as at compile time: the same function, through a name the compiler
    // cannot see.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Амброзия", "ambrozia"},   {"София", "sofia"},     {"СОФИЯ", "sofia"},     {"Ия, Дъб", "ia-dab"},
        {"Биян", "biyan"},          {"Мая", "maya"},        {"ия2", "iya2"},        {"ия-ия", "ia-ia"},
        {"Щир, лобода", "shtir-loboda"}, {"Ъгъл", "agal"},   {"Моите растения", "moite-rastenia"},
        {"  Дъб  ", "dab"},         {"Oak 2", "oak-2"},
    };
    for (const auto &[name, latin] : cases) {
        const pollen::Stem stem = pollen::transliterated(name);
        EXPECT_TRUE(stem.ok) << name;
        EXPECT_EQ(stem.view(), latin) << name;
    }
    for (const std::string &name : std::vector<std::string>{"", " , ", "Ǆ", "Дъб\xD0", "\xD0" "A", "ё",
                                                             std::string(46, 'x') + "щ"})
        EXPECT_FALSE(pollen::transliterated(name).ok) << name;
    const std::vector<std::pair<int, std::string>> files{
        {0, "ambrozia.ics"}, {1, "brezovi.ics"}, {2, "dab.ics"}, {8, "shtir-loboda.ics"}, {9, "yasen.ics"}};
    for (const auto &[row, name] : files)
        EXPECT_EQ(pollen::plantCalendarFileName(row), name) << row;
    // The UIDs use the file's stem.
    for (const CalendarEvent &event : pollen::plantEvents(0, 2027))
        EXPECT_EQ(event.uid.rfind("ambrozia-", 0), 0U) << event.uid;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// Ends the process: status 0 where folding `line` is refused as not UTF-8, 1 where it is folded,
// and by std::terminate where it fails otherwise. A fold that never ends is stopped by the
// memory limit at once, or by the alarm: AddressSanitizer maps terabytes of shadow at start, so
// under it only the alarm can serve (the endless fold grew by about 20 MiB a second).
[[noreturn]] void refusedInLittleMemory(const std::string &line)
{
    constexpr unsigned seconds = 10;
    alarm(seconds);
    if constexpr (!addressSanitizer) {
        constexpr rlim_t bytes = rlim_t{512} << 20U;
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    try {
        static_cast<void>(pollen::foldedLine(line));
    } catch (const std::invalid_argument &) {
        std::_Exit(0);
    }
    std::_Exit(1);
}

TEST(ICalendarText, FoldingRefusesWhatIsNotUtf8)
{
    const std::vector<std::string> cases{
        std::string(80, '\x80'),                   // continuation octets alone, longer than a line
        "a" + std::string(79, '\x80'),             // the same after one letter
        std::string(74, 'a') + "\xD0",             // a letter cut short at the end
        "\xD0" "A" + std::string(80, 'a'),         // a lead octet without its continuation
        "\xC0\x80",                                // an overlong zero
        "\xE0\x80\xAF",                            // an overlong slash
        "\xED\xA0\x80",                            // a surrogate
        "\xF5\x80\x80\x80",                        // past U+10FFFF
        "\xF0\x80\x80\x80",                        // an overlong zero in four octets
        "\xF0\x8F\xBF\xBF",                        // U+FFFF in four octets, overlong
        "\xF4\x90\x80\x80",                        // U+110000, past U+10FFFF
        "\xF4\xBF\xBF\xBF",                        // U+13FFFF
        std::string(100, 'a') + "\xFF",
    };
    // Each in a child of its own with little memory: a fold that never ends there runs out of
    // it at once, where here it would take the machine's.
    for (const std::string &line : cases)
        EXPECT_EXIT(refusedInLittleMemory(line), ::testing::ExitedWithCode(0), "") << line.size() << " octets";
    // UTF-8 of every length folds as before: the first and last code point of each length, and
    // those either side of the surrogates.
    for (const std::string &letter :
         {std::string("z"), std::string("я"), std::string("–"), std::string("\U0001F33F"), std::string("\x7F"),
          std::string("\xC2\x80"), std::string("\xDF\xBF"), std::string("\xE0\xA0\x80"), std::string("\xED\x9F\xBF"),
          std::string("\xEE\x80\x80"), std::string("\xEF\xBF\xBF"), std::string("\xF0\x90\x80\x80"),
          std::string("\xF4\x8F\xBF\xBF")}) {
        std::string line;
        while (line.size() < 200)
            line += letter;
        EXPECT_NO_THROW(static_cast<void>(pollen::foldedLine(line))) << letter;
    }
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

TEST(PlantCalendar, TheCalendarsNameIsEscapedTextAndNoMethodIsGiven)
{
    const std::vector<std::pair<int, std::string>> cases{
        {8, "Полени: Щир\\, лобода"}, {2, "Полени: Дъб"}, {0, "Полени: Амброзия"}};
    for (const auto &[row, name] : cases) {
        const std::vector<std::string> lines = contentLines(pollen::plantCalendar(row, stamp));
        EXPECT_EQ(valueOf(lines, "X-WR-CALNAME"), name);
        // For import, not an iTIP message: PUBLISH would need an ORGANIZER.
        EXPECT_EQ(valueOf(lines, "METHOD"), "(none)");
    }
}

TEST(PlantCalendar, EveryEventHasEachPropertyOnceAndLeavesTheUserFree)
{
    for (int row = 0; row < pollen::plantCount; ++row) {
        const std::vector<CalendarEvent> made = pollen::plantEvents(row, stamp.date.year);
        const std::vector<std::vector<std::string>> events = eventsOf(pollen::plantCalendar(row, stamp));
        ASSERT_EQ(events.size(), made.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::vector<std::string> &lines = events[i];
            EXPECT_EQ(valueOf(lines, "UID"), made[i].uid);
            EXPECT_EQ(valueOf(lines, "DTSTAMP"), "20261219T070509Z") << made[i].uid;
            EXPECT_EQ(valueOf(lines, "DTSTART;VALUE=DATE").size(), 8U) << made[i].uid;
            EXPECT_EQ(valueOf(lines, "DTEND;VALUE=DATE").size(), 8U) << made[i].uid;
            EXPECT_EQ(valueOf(lines, "RRULE").rfind("FREQ=YEARLY", 0), 0U) << made[i].uid;
            EXPECT_EQ(valueOf(lines, "SUMMARY"), pollen::escapedText(made[i].summary)) << made[i].uid;
            // A season is no appointment: it must not show the user busy for months.
            EXPECT_EQ(valueOf(lines, "TRANSP"), "TRANSPARENT") << made[i].uid;
        }
    }
}

TEST(PlantCalendar, TheStampIsTheMomentGivenInUtc)
{
    // Each field told apart from every other: no two of hour, minute and second alike.
    const std::vector<std::pair<pollen::Moment, std::string>> cases{
        {stamp, "20261219T070509Z"},
        {{{2028, 2, 29}, 23, 58, 1}, "20280229T235801Z"},
        {{{2030, 1, 2}, 0, 13, 47}, "20300102T001347Z"},
    };
    for (const auto &[moment, value] : cases) {
        for (const std::vector<std::string> &event : eventsOf(pollen::plantCalendar(1, moment)))
            EXPECT_EQ(valueOf(event, "DTSTAMP"), value);
        // The stamp's year is the first the events recur in.
        EXPECT_EQ(valueOf(eventsOf(pollen::plantCalendar(1, moment)).front(), "DTSTART;VALUE=DATE"),
                  value.substr(0, 4) + "0216");
    }
    // The leap day's event starts on the first 29 February from the stamp's year on.
    const auto leapStart = [](int year) {
        for (const std::vector<std::string> &event : eventsOf(pollen::plantCalendar(1, {{year, 6, 1}, 12, 0, 0})))
            if (valueOf(event, "RRULE").find("BYMONTHDAY=29") != std::string::npos)
                return valueOf(event, "DTSTART;VALUE=DATE");
        return std::string("(none)");
    };
    EXPECT_EQ(leapStart(2028), "20280229");
    EXPECT_EQ(leapStart(2027), "20280229");
    EXPECT_EQ(leapStart(2029), "20320229");
}

// The file of the user's own set of plants.
TEST(PlantsCalendar, HoldsEachPlantsOwnEventsAsTheyStand)
{
    const std::vector<std::vector<int>> sets{{0}, {1, 2, 8}, {9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 9}};
    for (const pollen::Moment &moment : {stamp, pollen::Moment{{2028, 2, 10}, 9, 30, 15}}) {
        for (const std::vector<int> &rows : sets) {
            const std::string file = pollen::plantsCalendar(rows, moment);
            std::vector<std::vector<std::string>> own;
            for (const int row : rows)
                for (const std::vector<std::string> &event : eventsOf(pollen::plantCalendar(row, moment)))
                    own.push_back(event);
            EXPECT_EQ(eventsOf(file), own) << rows.size() << " plants";
            const std::vector<std::string> lines = contentLines(file);
            EXPECT_EQ(valueOf(lines, "X-WR-CALNAME"), "Полени: Моите растения");
            EXPECT_EQ(valueOf(lines, "METHOD"), "(none)");
            // Outside its events, the file is a plant's own file but for its name.
            const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
            std::vector<std::string> ownHead = contentLines(pollen::plantCalendar(rows.front(), moment));
            ownHead.resize(5);
            ownHead[4] = "X-WR-CALNAME:Полени: Моите растения";
            EXPECT_EQ(head, ownHead);
            EXPECT_EQ(lines.back(), "END:VCALENDAR");
            for (const std::string &physical : physicalLines(file))
                EXPECT_LE(physical.size(), pollen::maxLineOctets);
        }
    }
    EXPECT_EQ(pollen::plantsCalendarFileName, "moite-rastenia.ics");
}

TEST(PlantsCalendar, NothingForASetThatIsEmptyOrNotASet)
{
    const std::vector<std::vector<int>> sets{{}, {2, 1}, {1, 1}, {-1}, {pollen::plantCount}, {0, pollen::plantCount},
                                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}};
    for (const std::vector<int> &rows : sets)
        EXPECT_TRUE(pollen::plantsCalendar(rows, stamp).empty()) << rows.size() << " rows";
}

} // namespace
