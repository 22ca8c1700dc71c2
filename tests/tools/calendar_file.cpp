// A plant's iCalendar file as the core writes it, for the tests to hold a saved file against:
//   calendar_file ROW STAMP
// STAMP as the file's DTSTAMP gives it, 20261219T070509Z.

#include "calendar/icalendar.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    pollen::Moment stamp;
    const std::string row = argc == 3 ? argv[1] : "";
    if (argc != 3 || std::sscanf(argv[2], "%4d%2d%2dT%2d%2d%2dZ", &stamp.date.year, &stamp.date.month, &stamp.date.day,
                                 &stamp.hour, &stamp.minute, &stamp.second) != 6 ||
        row.empty() || row.find_first_not_of("0123456789") != std::string::npos ||
        !pollen::isPlantRow(std::atoi(row.c_str()))) {
        std::fputs("usage: calendar_file ROW YYYYMMDDTHHMMSSZ\n", stderr);
        return 2;
    }
    const std::string text = pollen::plantCalendar(std::atoi(row.c_str()), stamp);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
