#pragma once
// The site's offline worker, with the list of the site's files and a store named after them, and
// the web app manifest with the icons it offers.

#include "web/site_folder.hpp"

#include <array>
#include <string>
#include <string_view>

namespace pollen::web {

// The icons of the site, by their names there and in resources/, as the manifest offers them.
struct Icon {
    std::string_view name;
    std::string_view source;
    std::string_view sizes;
    std::string_view type;
    std::string_view purpose; // empty for any
};
constexpr std::array icons{
    Icon{"icon-192.png", "pollen-calendar-192.png", "192x192", "image/png", ""},
    Icon{"icon-512.png", "pollen-calendar-512.png", "512x512", "image/png", ""},
    Icon{"icon.svg", "pollen-calendar.svg", "any", "image/svg+xml", ""},
    Icon{"icon-maskable-512.png", "pollen-calendar-maskable-512.png", "512x512", "image/png", "maskable"},
};

constexpr std::string_view workerName = "sw.js";
// The worker's two lines that the build fills in; as they stand, the worker keeps only the page.
constexpr std::string_view buildLine = "const build = 'unbuilt';";
constexpr std::string_view filesLine = "const files = ['./'];";

// The worker, given every other file of the site: its store is named after all of them and
// after the worker itself, so that any change brings a new store.
std::string worker(const std::string &script, const SiteFiles &files);

std::string manifest();

} // namespace pollen::web
