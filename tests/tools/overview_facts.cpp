// The overview as the core lays it out and words it, as JSON for the web tests to hold the page
// against, so that no test keeps a copy of a colour, a sign or a phrase:
//   overview_facts MINE ONLY YEAR MONTH DAY
// MINE: the chosen plants, bit N for plant N; ONLY: 1 to show their rows alone. A date that does
// not exist: no today. Gives the rows shown (each with its header's words and every cell's
// colour, sign and words), the headers' words, the legend, the address and the sizes on screen.

#include "calendar/dates.hpp"
#include "calendar/icalendar.hpp"
#include "calendar/overview.hpp"
#include "calendar/palette.hpp"
#include "calendar/part_words.hpp"
#include "calendar/period_painter.hpp"
#include "calendar/window_layout.hpp"

#include "json_quoted.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Turns the core's overview into one JSON object on standard output. main reads the chosen plants,
// the row filter and the date from the arguments, asks the core for the rows, and hands small
// lambdas to list, which calls them by index and joins what they return. hex and words shape the
// pieces those lambdas share, and quoted escapes the text that goes in. Nothing is printed until
// the whole object is built, so a call with the wrong number of arguments leaves standard output
// empty and ends with status 2.
std::string hex(pollen::Colour colour)
{
    // Seven characters and the closing NUL: "#" and six digits, so a colour of 0x00FF00 becomes
    // "#00FF00" with its leading zeros kept. This fits as long as rgb stays within 24 bits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour.rgb));
    return text;
}

std::string words(const pollen::PartWords &words)
{
    // A part without a tooltip is written with its name instead, so "written" is empty only when
    // both are.
    return "{\"name\": " + quoted(words.name) + ", \"description\": " + quoted(words.description) +
           ", \"written\": " + quoted(words.tooltip.empty() ? words.name : words.tooltip) + "}";
}

// item is called with 0 to count - 1 and must return finished JSON, since nothing is quoted here.
// The separator goes before every item but the first, so a count of 0 gives "[]" and no comma
// trails.
template <typename Item>
std::string list(int count, Item item, std::string_view between = ", ")
{
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += (i > 0 ? std::string(between) : std::string()) + item(i);
    return out + "]";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fputs("usage: overview_facts MINE ONLY YEAR MONTH DAY\n", stderr);
        return 2;
    }
    // Bits beyond the known plants are dropped. Text that is no number reads as 0, the empty set.
    const auto mine = static_cast<pollen::PlantSet>(std::atoi(argv[1]) & pollen::allPlants);
    const bool onlyMine = std::atoi(argv[2]) != 0;
    const pollen::Date date{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    const int today = pollen::periodOfDate(date);
    const auto rows = pollen::overviewRows(mine, onlyMine);

    // n is a position among the rows shown, not a plant number: with rows filtered the two can
    // differ, so the plant is given from r.row.
    const auto row = [&](int n) {
        const pollen::OverviewRow &r = rows[static_cast<std::size_t>(n)];
        const auto cell = [&](int period) {
            const int level = r.levels[static_cast<std::size_t>(period)];
            const pollen::PartWords w = pollen::overviewCellPartWords(r, period, mine, today);
            // The cell's tooltip goes out as it is, without the fall back to the name that words
            // makes.
            return "{\"level\": " + std::to_string(level) + ", \"colour\": " +
                   quoted(hex(pollen::levelColour(period, level))) + ", \"sign\": " +
                   quoted(pollen::levelSign(level)) + ", \"spoken\": " + quoted(w.name) + ", \"written\": " +
                   quoted(w.tooltip) + "}";
        };
        return "{\"row\": " + std::to_string(r.row) + ", \"name\": " + quoted(r.name) + ", \"header\": " +
               words(pollen::overviewRowWords(r, mine, today)) + ",\n    \"cells\": " +
               list(pollen::periodCount, cell) + "}";
    };
    const auto month = [](int m) {
        return "{\"numeral\": " + quoted(pollen::layout::monthNumerals[static_cast<std::size_t>(m)]) +
               ", \"colour\": " + quoted(hex(pollen::monthColour(m))) + ", \"words\": " +
               words(pollen::monthHeaderWords(m)) + "}";
    };
    // p counts half-months through the whole year. The numerals repeat every month, hence the
    // remainder, while colour and words need p itself.
    const auto half = [](int p) {
        return "{\"numeral\": " +
               quoted(pollen::layout::halfMonthNumerals[static_cast<std::size_t>(p % pollen::periodsPerMonth)]) +
               ", \"colour\": " + quoted(hex(pollen::stripeColour(p))) + ", \"words\": " +
               words(pollen::halfHeaderWords(p)) + "}";
    };
    // k is only a place in the legend; the level, and the sign that follows from it, come from the
    // entry found there.
    const auto entry = [](int k) {
        const pollen::LegendEntry &e = pollen::legend[static_cast<std::size_t>(k)];
        return "{\"level\": " + std::to_string(e.level) + ", \"colour\": " + quoted(hex(e.colour)) +
               ", \"sign\": " + quoted(pollen::levelSign(e.level)) + ", \"caption\": " + quoted(e.caption) + "}";
    };
    namespace screen = pollen::screen;
    std::string out = "{\n\"todayPeriod\": " + std::to_string(today);
    out += ",\n\"today\": " + words(pollen::todayMarkWords(date));
    out += ",\n\"fragment\": " + quoted(pollen::overviewFragment({mine, onlyMine}));
    out += ",\n\"rows\": " + list(static_cast<int>(rows.size()), row, ",\n  ");
    out += ",\n\"months\": " + list(pollen::monthCount, month, ",\n  ");
    out += ",\n\"halves\": " + list(pollen::periodCount, half, ",\n  ");
    out += ",\n\"legend\": " + list(pollen::levelCount, entry);
    out += ",\n\"legendHeading\": " + quoted(pollen::legendHeadingCaption);
    out += ",\n\"captions\": {\"overview\": " + quoted(pollen::overviewTitle) + ", \"calendar\": " +
           quoted(pollen::calendarViewTitle) + ", \"mine\": " + quoted(pollen::myPlantsName) + ", \"onlyMine\": " +
           quoted(pollen::onlyMyPlantsCaption) + ", \"clear\": " + quoted(pollen::clearMyPlantsCaption) +
           ", \"hint\": " + quoted(pollen::chooseMyPlantsHint) + "}";
    // One stem for each plant in plant order, whatever rows are shown, so a row's "row" number
    // indexes this list.
    out += ",\n\"stems\": " + list(pollen::plantCount, [](int r) { return quoted(pollen::plantFileStem(r)); });
    out += ",\n\"signInk\": " + quoted(hex(pollen::signInk));
    out += ",\n\"screen\": {\"leastTarget\": " + std::to_string(screen::leastTarget) + ", \"nameWidth\": " +
           std::to_string(screen::nameWidth) + ", \"narrowestCell\": " + std::to_string(screen::narrowestCell) +
           ", \"widestChart\": " + std::to_string(screen::widestChart) + "}";
    out += "\n}\n";
    std::fputs(out.c_str(), stdout);
}
