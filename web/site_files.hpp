#pragma once
// Every file of the site by its name there, in one table: the generator writes them, fills the
// page's links and the worker's list from them, and the build learns them at configure time
// (list_site_files.cpp), so that a file deleted from the site is made again.

#include "calendar/icalendar.hpp"
#include "calendar/pollen_table.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pollen::web::site {

inline constexpr std::string_view page = "index.html";
inline constexpr std::string_view script = "calendar.js";
inline constexpr std::string_view coreScript = "core.js";
inline constexpr std::string_view coreWasm = "core.wasm";
inline constexpr std::string_view manifest = "manifest.webmanifest";
inline constexpr std::string_view worker = "sw.js";
// Where beside the page each plant's iCalendar file stands, named by the core.
inline constexpr std::string_view calendarFolder = "calendar";

// The icons of the site, by their names there and in resources/, as the manifest offers them.
struct Icon {
    std::string_view name;
    std::string_view source;
    std::string_view sizes;
    std::string_view type;
    std::string_view purpose; // empty for any
};
inline constexpr std::array icons{
    Icon{"icon-192.png", "pollen-calendar-192.png", "192x192", "image/png", ""},
    Icon{"icon-512.png", "pollen-calendar-512.png", "512x512", "image/png", ""},
    Icon{"icon.svg", "pollen-calendar.svg", "any", "image/svg+xml", ""},
    Icon{"icon-maskable-512.png", "pollen-calendar-maskable-512.png", "512x512", "image/png", "maskable"},
};
// The page's own icons: the one a browser's tab shows, and the one a home screen takes.
inline constexpr const Icon &tabIcon = icons[2];
inline constexpr const Icon &touchIcon = icons[0];
static_assert(tabIcon.type == "image/svg+xml" && touchIcon.sizes == "192x192");

inline std::string calendarFile(int row)
{
    return std::string(calendarFolder) + "/" + plantCalendarFileName(row);
}

// A file of the site, with what it is for: the tests name the site's files by that alone.
struct File {
    std::string_view role;
    std::string name;
};

inline std::vector<File> files()
{
    std::vector<File> all{{"page", std::string(page)},           {"script", std::string(script)},
                          {"core-script", std::string(coreScript)}, {"core-wasm", std::string(coreWasm)},
                          {"manifest", std::string(manifest)},   {"worker", std::string(worker)}};
    for (const Icon &icon : icons)
        all.push_back({"icon", std::string(icon.name)});
    for (int row = 0; row < plantCount; ++row)
        all.push_back({"calendar", calendarFile(row)});
    return all;
}

// Every file the generator writes, sorted as the site's map of them is.
inline std::vector<std::string> fileNames()
{
    std::vector<std::string> names;
    for (File &file : files())
        names.push_back(std::move(file.name));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace pollen::web::site
