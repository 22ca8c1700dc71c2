/*
 * Turns name and value pairs, in any order, into Options, or into nothing at the first pair that
 * does not fit. Only the site path is normalised, through folderPath, so that it matches the
 * record's keys; the other paths stay as given.
 */
#include "web/site_options.hpp"

#include "web/site_folder.hpp"

#include <set>
#include <string>

namespace pollen::web {

std::optional<Options> parsedOptions(const std::vector<std::string_view> &arguments)
{
    // Six options with a value each: with repeats and unknown names refused below, twelve
    // arguments mean that none is missing.
    if (arguments.size() != 12)
        return std::nullopt;
    Options options;
    std::set<std::string_view> given;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string_view name = arguments[i];
        const std::string value(arguments[i + 1]);
        if (!given.insert(name).second || value.empty())
            return std::nullopt;
        if (name == "--source")
            options.source = value;
        else if (name == "--core")
            options.core = value;
        else if (name == "--site")
            options.site = folderPath(value);
        else if (name == "--record")
            options.record = value;
        else if (name == "--output")
            options.output = value;
        else if (name == "--created") {
            // Digits only, up to the last second of year 9999, which the calendar files can write.
            constexpr long long lastSecond = 253402300799;
            // Twelve digits fit a long long, so stoll cannot throw; 253402300799 passes and
            // 253402300800 is refused below.
            if (value.size() > 12 || value.find_first_not_of("0123456789") != std::string::npos)
                return std::nullopt;
            options.created = std::stoll(value);
            if (options.created > lastSecond)
                return std::nullopt;
        } else
            return std::nullopt;
    }
    return options;
}

} // namespace pollen::web
