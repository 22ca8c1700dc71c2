// libFuzzer target for the leading-number reading of a level text: any bytes in, never a crash
// or an out-of-bounds read, and always the level a straightforward reading of the text gives.
#include "calendar/period_painter.hpp"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <regex>
#include <string>

namespace {

// The plain reading: blanks, then the longest decimal number at the start, read by the C
// library in the C locale; no number reads 0.
double reference(const std::string &text)
{
    static const std::regex number(R"(^[ \t\r\n]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    std::smatch match;
    if (!std::regex_search(text, match, number))
        return 0.0;
    return strtod_l(match[1].str().c_str(), nullptr, c);
}

int referenceLevel(double value)
{
    return value == 1.0 ? 1 : value == 2.0 ? 2 : value == 3.0 ? 3 : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Exactly `size` bytes, with no terminator after them: reading past the end is caught.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const int level = pollen::activityLevel(text);
    const double value = reference(std::string(text));
    if (level != referenceLevel(value)) {
        std::fprintf(stderr, "activityLevel gave %d for a text that reads %.17g\n", level, value);
        std::abort();
    }
    return 0;
}
