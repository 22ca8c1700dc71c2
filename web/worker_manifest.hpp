#pragma once
// The site's offline worker, with the list of the site's files and a store named after them, and
// the web app manifest with the icons it offers.

#include "web/site_folder.hpp"

#include <string>
#include <string_view>

namespace pollen::web {

// The worker's two lines that the build fills in; as they stand, the worker keeps only the page.
constexpr std::string_view buildLine = "const build = 'unbuilt';";
constexpr std::string_view filesLine = "const files = ['./'];";

// The worker, given every other file of the site: its store is named after all of them and
// after the worker itself, so that any change brings a new store.
std::string worker(const std::string &script, const SiteFiles &files);

std::string manifest();

} // namespace pollen::web
