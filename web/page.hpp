#pragma once
// The page, with its fixed parts filled in: every part of the window, so that the calendar
// stands on the screen before any script has run, and the overview's table, both written from
// the core, in their colours at load (those the core's legend colouring and painting set);
// their one style sheet inside the page, named by its hash in its Content-Security-Policy.
// The template is filled in one pass, and every text escaped in one place.

#include "calendar/palette.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace pollen::web {

class Inputs;

// index.html from its template in `web`, with its style sheet inside it. `created`: when the
// site's calendar files were made, seconds since 1970 in UTC.
std::string indexPage(const std::filesystem::path &web, long long created, Inputs &inputs);

} // namespace pollen::web
