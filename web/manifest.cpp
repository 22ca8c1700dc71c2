// Writes the site's web app manifest from the core's own texts and colours, so that the name
// an installed calendar bears is the window's title. Run by the web build on the build machine.

#include "calendar/palette.hpp"
#include "calendar/window_layout.hpp"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

std::string css(pollen::Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour.rgb));
    return text;
}

// The texts are the core's own constants; none holds a quote or a backslash.
std::string quoted(std::string_view text)
{
    return '"' + std::string(text) + '"';
}

} // namespace

int main()
{
    const std::string name = quoted(pollen::layout::titleText);
    std::printf("{\n"
                "  \"name\": %s,\n"
                "  \"short_name\": %s,\n"
                "  \"lang\": \"bg\",\n"
                "  \"dir\": \"ltr\",\n"
                "  \"start_url\": \"./\",\n"
                "  \"scope\": \"./\",\n"
                "  \"display\": \"standalone\",\n"
                "  \"background_color\": \"%s\",\n"
                "  \"theme_color\": \"%s\",\n"
                "  \"icons\": [\n"
                "    {\"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\"},\n"
                "    {\"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\"},\n"
                "    {\"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\"}\n"
                "  ]\n"
                "}\n",
                name.c_str(), name.c_str(), css(pollen::palette::windowBackground).c_str(),
                css(pollen::palette::oddStripe).c_str());
    static_assert(pollen::layout::titleText.find('"') == std::string_view::npos &&
                  pollen::layout::titleText.find('\\') == std::string_view::npos);
}
