// Prints every date the calendar says to a screen reader, one a line, for a voice to read:
// today's mark on every day of a leap year, the dates of every half-month and every plant's
// season. Each line is
//
//   WHAT<TAB>DAYS<TAB>TEXT
//
// where DAYS are the days of the month that TEXT names, as numbers, so that a test can hear
// whether the voice says them as ordinals.
#include "calendar/dates.hpp"
#include "calendar/seasons.hpp"
#include "calendar/words.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int leapYear = 2028;
static_assert(pollen::isLeapYear(leapYear));

void print(const std::string &what, const std::vector<int> &days, const std::string &text)
{
    std::string line = what + '\t';
    for (std::size_t i = 0; i < days.size(); ++i)
        line += (i > 0 ? " " : "") + std::to_string(days[i]);
    std::printf("%s\t%s\n", line.c_str(), text.c_str());
}

std::vector<int> daysOf(const std::vector<pollen::Span> &spans)
{
    std::vector<int> days;
    for (const pollen::Span &span : spans) {
        days.push_back(pollen::firstDayOf(span.first));
        days.push_back(pollen::lastDayOf(span.last));
    }
    return days;
}

} // namespace

int main()
{
    for (int month = 1; month <= pollen::monthCount; ++month)
        for (int day = 1; day <= pollen::daysInMonth(leapYear, month); ++day)
            print("today " + std::to_string(month) + '-' + std::to_string(day), {day},
                  pollen::todayWords({leapYear, month, day}, pollen::spoken));
    for (int period = 0; period < pollen::periodCount; ++period)
        print("half-month " + std::to_string(period), daysOf({{period, period}}),
              pollen::periodDates(period, pollen::spoken));
    for (int row = 0; row < pollen::plantCount; ++row) {
        const pollen::Levels levels = pollen::plantLevels(row);
        std::vector<int> days = daysOf(pollen::seasonSpans(levels));
        for (const int day : daysOf(pollen::strongestSpans(levels)))
            days.push_back(day);
        print("season " + std::to_string(row), days, pollen::plantSeasonText(row, -1, pollen::spoken));
    }
    return 0;
}
