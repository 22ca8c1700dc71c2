#pragma once

// A text as a JSON string, for the tools that print the core's facts to the web tests: what
// they print holds no control character (JSON's parser in the tests would refuse one), so a
// quote and a backslash are all there is to escape.

#include <string>
#include <string_view>

inline std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}
