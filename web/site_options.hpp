#pragma once
// The site generator's command line: every option once, none missing, each checked before the
// generator reads or writes anything.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace pollen::web {

struct Options {
    std::filesystem::path source; // the project's sources: web/ and resources/
    std::filesystem::path core;   // the page's scripts as built: core.js, core.wasm and calendar.js
    std::filesystem::path site;   // the folder to make the site in
    std::filesystem::path record; // where the build notes the site folder it made
    std::filesystem::path output; // a stamp, with its make rule beside it (OUTPUT.d)
    long long created = 0;        // when the calendar files were made, seconds since 1970 in UTC
};

constexpr std::string_view usage = "usage: pollen-site --source FOLDER --core FOLDER --site FOLDER --record FILE "
                                   "--output FILE --created SECONDS\n";

// The options, or none where the command line is not the one of `usage`.
std::optional<Options> parsedOptions(const std::vector<std::string_view> &arguments);

} // namespace pollen::web
