#pragma once

// Which words stand on which part of the calendar: each part's name and description, which a
// screen reader says, and its tooltip, which a mouse shows. The window, the page and the tests
// all take them from here, so that a part says the same wherever it stands.

#include "dates.hpp"

#include <string>

namespace pollen {

struct PartWords {
    std::string name;        // spoken
    std::string description; // spoken; empty for none
    // written: a tooltip, or the line under the page's window; empty for none
    std::string tooltip;
};

// A month's header: its month; written as a line of its own ("Април"), which the page shows
// when the header is tapped. Its numeral says the rest, so the desktop gives it no tooltip,
// which Qt would read out as a label's description.
[[nodiscard]] PartWords monthHeaderWords(int month);
// A half-month's header: its half-month, and the plants active in it.
[[nodiscard]] PartWords halfHeaderWords(int period);
// A cell: its days, whether it is today's (`todayPeriod`, -1 for none) and with a plant chosen
// (`row`, -1 for none) the plant's level; described by its half-month.
[[nodiscard]] PartWords cellPartWords(int period, int row, int todayPeriod);
// A plant in the list, named by its own text: its season, peak and today's level.
[[nodiscard]] PartWords plantPartWords(int row, int todayPeriod);
// Today's mark: the date and its half-month.
[[nodiscard]] PartWords todayMarkWords(const Date &today);

} // namespace pollen
