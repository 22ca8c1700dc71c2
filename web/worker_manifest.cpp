#include "web/worker_manifest.hpp"

#include "calendar/overview.hpp"
#include "calendar/palette.hpp"
#include "calendar/window_layout.hpp"
#include "calendar/words.hpp"

#include "web/page.hpp"
#include "web/sha256.hpp"
#include "web/site_files.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pollen::web {

namespace {

// The worker's line `const NAME = ...;` with the value the build gives it; sw.js holds each such
// line exactly once, valid JavaScript as it stands.
std::string withLine(std::string text, std::string_view line, std::string_view value)
{
    const std::size_t at = text.find(line);
    if (at == std::string::npos || text.find(line, at + 1) != std::string::npos)
        throw std::runtime_error("sw.js has not exactly one line \"" + std::string(line) + "\"");
    const std::string_view name = line.substr(0, line.find(" = "));
    return text.replace(at, line.size(), std::string(name) + " = " + std::string(value) + ";");
}

// A JavaScript string of a file's name or the build's hash, neither of which needs an escape.
std::string quotedJs(std::string_view text)
{
    for (const char c : text)
        if (c == '\'' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            throw std::runtime_error("a name in the worker would need an escape: " + std::string(text));
    std::string quoted(1, '\'');
    quoted += text;
    return quoted += '\'';
}

} // namespace

std::string worker(const std::string &script, const SiteFiles &files)
{
    Sha256 hash;
    // The folder itself stands for index.html: the address a visitor types.
    std::string list = "['./'";
    for (const auto &[name, contents] : files) {
        for (const std::string_view part : {std::string_view(name), std::string_view(contents)}) {
            hash.add(part);
            hash.add(std::string_view("\0", 1));
        }
        list += ", " + quotedJs(name);
    }
    hash.add(script);
    list += "]";
    // The worker puts its scope before this, so that each copy of the site names its own.
    const std::string build = hex(hash.digest()).substr(0, 16);
    return withLine(withLine(script, buildLine, quotedJs(build)), filesLine, list);
}

std::string manifest()
{
    nlohmann::ordered_json iconList = nlohmann::ordered_json::array();
    for (const site::Icon &icon : site::icons) {
        nlohmann::ordered_json entry = {{"src", icon.name}, {"sizes", icon.sizes}, {"type", icon.type}};
        if (!icon.purpose.empty())
            entry["purpose"] = icon.purpose;
        iconList.push_back(std::move(entry));
    }
    const nlohmann::ordered_json manifest = {
        {"name", programName},
        {"short_name", shortAppName},
        {"description", pageDescription},
        {"lang", "bg"},
        {"dir", "ltr"},
        {"start_url", "./"},
        {"scope", "./"},
        {"display", "standalone"},
        {"background_color", hexColour(palette::windowBackground)},
        {"theme_color", hexColour(palette::oddStripe)},
        {"icons", iconList},
    };
    return manifest.dump(2) + "\n";
}

} // namespace pollen::web
