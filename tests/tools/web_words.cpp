// What the desktop window gives assistive technology, from the core as the desktop builds it,
// as JSON for the web tests to hold the browser's accessibility tree against:
//   web_words ROW YEAR MONTH DAY
// ROW -1 for no plant selected. The names and descriptions are those the window sets on its
// cells, headers, plants, list, text and today's mark; "written" holds the words its tooltips
// show, which the page shows under its window for a finger.

#include "calendar/dates.hpp"
#include "calendar/part_words.hpp"
#include "calendar/pollen_table.hpp"
#include "calendar/words.hpp"

#include "json_quoted.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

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

    using pollen::PartWords;
    // The parts' words, one after another: spoken ones a line each, written ones on one line.
    const auto each = [](int count, auto part, auto pick, std::string_view between) {
        const bool lines = between.find('\n') != std::string_view::npos;
        std::string list;
        for (int i = 0; i < count; ++i)
            list += std::string(i > 0 ? between : lines ? between.substr(1) : std::string_view()) + pick(part(i));
        return list;
    };
    const auto spokenWords = [](const PartWords &words) { return named(words.name, words.description); };
    const auto writtenWords = [](const PartWords &words) { return quoted(words.tooltip); };
    const auto cell = [row, today](int period) { return pollen::cellPartWords(period, row, today); };
    const auto plant = [today](int r) { return pollen::plantPartWords(r, today); };
    const PartWords mark = pollen::todayMarkWords(date);

    std::string out = "{\n\"cells\": [" + each(pollen::periodCount, cell, spokenWords, ",\n  ");
    out += "],\n\"months\": [" + each(pollen::monthCount, pollen::monthHeaderWords, spokenWords, ",\n  ");
    out += "],\n\"halves\": [" + each(pollen::periodCount, pollen::halfHeaderWords, spokenWords, ",\n  ");
    out += "],\n\"plants\": [" + each(pollen::plantCount, plant, spokenWords, ",\n  ");
    out += "],\n\"list\": " + named(pollen::plantListName);
    out += ",\n\"text\": " + named(pollen::informationTextName);
    out += ",\n\"today\": " + spokenWords(mark);

    out += ",\n\"written\": {\n\"cells\": [" + each(pollen::periodCount, cell, writtenWords, ", ");
    out += "],\n\"months\": [" + each(pollen::monthCount, pollen::monthHeaderWords, writtenWords, ", ");
    out += "],\n\"halves\": [" + each(pollen::periodCount, pollen::halfHeaderWords, writtenWords, ", ");
    out += "],\n\"plants\": [" + each(pollen::plantCount, plant, writtenWords, ", ");
    out += "],\n\"today\": " + writtenWords(mark) + "\n}";
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
}
