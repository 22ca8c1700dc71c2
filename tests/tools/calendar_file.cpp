// An iCalendar file as the core writes it, for the tests to hold a saved or served file against:
//   calendar_file ROW STAMP          a plant's own file
//   calendar_file ROW,ROW,... STAMP  the file of a set of plants, rows as the user chose them
// STAMP as the file's DTSTAMP gives it, 20261219T070509Z. A set the core refuses (a row twice,
// out of order) writes nothing and ends with status 1.

#include "calendar/icalendar.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    pollen::Moment stamp;
    const std::string list = argc == 3 ? argv[1] : "";
    std::vector<int> rows;
    bool wellFormed = !list.empty() && list.find_first_not_of("0123456789,") == std::string::npos &&
                      list.front() != ',' && list.back() != ',' && list.find(",,") == std::string::npos;
    for (std::size_t at = 0; wellFormed && at < list.size(); at = list.find(',', at) + 1) {
        rows.push_back(std::atoi(list.c_str() + at));
        wellFormed = pollen::isPlantRow(rows.back());
        if (list.find(',', at) == std::string::npos)
            break;
    }
    if (!wellFormed || std::sscanf(argv[2], "%4d%2d%2dT%2d%2d%2dZ", &stamp.date.year, &stamp.date.month,
                                   &stamp.date.day, &stamp.hour, &stamp.minute, &stamp.second) != 6) {
        std::fputs("usage: calendar_file ROW[,ROW...] YYYYMMDDTHHMMSSZ\n", stderr);
        return 2;
    }
    const bool one = list.find(',') == std::string::npos;
    const std::string text = one ? pollen::plantCalendar(rows.front(), stamp) : pollen::plantsCalendar(rows, stamp);
    if (text.empty()) {
        std::fputs("calendar_file: the core writes no file for that set\n", stderr);
        return 1;
    }
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
