/*
 * Maps the locale environment to one of two constant message tables, afresh on each call.
 */
#include "messages.hpp"

#include <cstdlib>

namespace pollen {

const Messages &messagesFor(const char *lcAll, const char *lcMessages, const char *lang) noexcept
{
    // LC_ALL=C settles on English even with LANG=bg_BG.UTF-8; an empty LC_ALL is passed over.
    for (const char *value : {lcAll, lcMessages, lang})
        if (value != nullptr && *value != '\0')
            return std::string_view(value).starts_with("bg") ? bulgarianMessages : englishMessages;
    return englishMessages;
}

const Messages &messages() noexcept
{
    return messagesFor(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace pollen
