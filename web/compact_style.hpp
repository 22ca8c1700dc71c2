#pragma once
// The page's style sheet without its comments and needless blanks, as the site sends it: the
// rules read the same, in fewer bytes. Quoted strings stand as written; a blank stays wherever
// it may part two tokens (before a colon, which could begin a pseudo-class, and around a plus or
// a minus, which calc() needs).

#include <string>
#include <string_view>

namespace pollen::web {

[[nodiscard]] inline std::string compactStyle(std::string_view style)
{
    constexpr std::string_view blanks = " \t\n\r\f";
    // No blank is needed after these, nor before those.
    constexpr std::string_view endsToken = "{};,:>";
    constexpr std::string_view startsToken = "{};,>";
    std::string out;
    out.reserve(style.size());
    bool blank = false;
    std::size_t i = 0;
    while (i < style.size()) {
        std::string_view token;
        if (style.substr(i, 2) == "/*") {
            const std::size_t end = style.find("*/", i + 2);
            i = end == std::string_view::npos ? style.size() : end + 2;
            // A comment parts two tokens without being a blank: ".a/**/.b" is ".a.b", not
            // ".a .b". Beside a blank it goes; between two tokens an empty one stays.
            if (blank || i == style.size() || blanks.find(style[i]) != std::string_view::npos)
                blank = true;
            else if (!out.empty())
                token = "/**/";
            if (token.empty())
                continue;
        } else if (blanks.find(style[i]) != std::string_view::npos) {
            ++i;
            blank = true;
            continue;
        } else if (style[i] == '"' || style[i] == '\'') {
            std::size_t j = i + 1;
            while (j < style.size() && style[j] != style[i])
                j += style[j] == '\\' ? 2 : 1;
            token = style.substr(i, j + 1 - i);
            i += token.size();
        } else {
            token = style.substr(i, 1);
            i += token.size();
        }
        if (blank && !out.empty() && endsToken.find(out.back()) == std::string::npos &&
            startsToken.find(token.front()) == std::string_view::npos)
            out += ' ';
        blank = false;
        if (token == "}" && !out.empty() && out.back() == ';')
            out.pop_back();
        out += token;
    }
    return out;
}

} // namespace pollen::web
