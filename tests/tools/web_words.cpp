// What the desktop window gives assistive technology, from the core as the desktop builds it,
// as JSON for the web tests to hold the browser's accessibility tree against:
//   web_words ROW YEAR MONTH DAY
// ROW -1 for no plant selected. The names and descriptions are those the window sets on its
// cells, headers, plants, list, text and today's mark; "written" holds the words its tooltips
// show, which the page shows under its window for a finger.

#include "calendar/dates.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/seasons.hpp"
#include "calendar/words.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string named(std::string_view name, std::string_view description = {})
{
    return "{\"name\": " + quoted(name) + ", \"description\": " + quoted(description) + "}";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fputs("usage: web_words ROW YEAR MONTH DAY\n", stderr);
        return 2;
    }
    const int row = std::atoi(argv[1]);
    const pollen::Date date{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    const int today = pollen::periodOfDate(date);
    using pollen::spoken;

    std::string out = "{\n\"cells\": [";
    for (int period = 0; period < pollen::periodCount; ++period)
        out += (period > 0 ? ",\n  " : "\n  ") +
               named(pollen::cellWords(period, row, period == today, spoken), pollen::periodHalfName(period));
    out += "],\n\"months\": [";
    for (int month = 0; month < pollen::monthCount; ++month)
        out += (month > 0 ? ",\n  " : "\n  ") + named(pollen::monthName(month));
    out += "],\n\"halves\": [";
    for (int period = 0; period < pollen::periodCount; ++period)
        out += (period > 0 ? ",\n  " : "\n  ") +
               named(pollen::periodHalfName(period), pollen::periodPlantsText(period, spoken));
    out += "],\n\"plants\": [";
    for (int plant = 0; plant < pollen::plantCount; ++plant)
        out += (plant > 0 ? ",\n  " : "\n  ") +
               named(pollen::plantName(plant), pollen::plantSeasonText(plant, today, spoken));
    out += "],\n\"list\": " + named(pollen::plantListName);
    out += ",\n\"text\": " + named(pollen::informationTextName);
    out += ",\n\"today\": " + named(pollen::todayWords(date, spoken));

    using pollen::written;
    out += ",\n\"written\": {\n\"cells\": [";
    for (int period = 0; period < pollen::periodCount; ++period)
        out += (period > 0 ? ", " : "") + quoted(pollen::cellWords(period, row, period == today, written));
    out += "],\n\"halves\": [";
    for (int period = 0; period < pollen::periodCount; ++period)
        out += (period > 0 ? ", " : "") + quoted(pollen::periodPlantsText(period, written));
    out += "],\n\"plants\": [";
    for (int plant = 0; plant < pollen::plantCount; ++plant)
        out += (plant > 0 ? ", " : "") + quoted(pollen::plantSeasonText(plant, today, written));
    out += "],\n\"today\": " + quoted(pollen::todayWords(date, written)) + "\n}";
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
}
