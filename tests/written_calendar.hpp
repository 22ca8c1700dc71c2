#pragma once

// The pollen calendar as written down in tests/data/written_calendar.txt, the one copy of it
// that the tests compare the program against.

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pollen::testing {

struct WrittenPlant {
    std::string name;
    std::string levels; // 24 digits "0" to "3", from the first half of January
};

[[nodiscard]] inline const std::vector<WrittenPlant> &writtenCalendar()
{
    static const std::vector<WrittenPlant> plants = [] {
        std::ifstream file(POLLEN_WRITTEN_CALENDAR);
        if (!file)
            throw std::runtime_error("cannot read " POLLEN_WRITTEN_CALENDAR);
        std::vector<WrittenPlant> read;
        std::string line;
        while (std::getline(file, line)) {
            const auto tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string::npos)
                continue;
            read.push_back({line.substr(0, tab), line.substr(tab + 1)});
        }
        return read;
    }();
    return plants;
}

// The written level digit of plant `row` in `period`, 0 to 3.
[[nodiscard]] inline int writtenLevel(int row, int period)
{
    return writtenCalendar().at(static_cast<std::size_t>(row)).levels.at(static_cast<std::size_t>(period)) - '0';
}

} // namespace pollen::testing
