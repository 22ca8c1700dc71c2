// libFuzzer target for the leading-number conversion: any bytes in, never a crash or an
// out-of-bounds read, and always the number a straightforward reading of the text gives.
#include "calendar/period_painter.hpp"

#include <cfloat>
#include <clocale>
#include <cmath>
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

bool agrees(double value, double expected)
{
    if (value == expected || (std::isnan(value) && std::isnan(expected)))
        return true;
    // Beneath the smallest normal double the conversion may give zero where the C library
    // keeps a subnormal.
    return std::fabs(expected) < DBL_MIN && value == 0.0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Exactly `size` bytes, with no terminator after them: reading past the end is caught.
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const double value = pollen::leadingNumber(text);
    const double expected = reference(std::string(text));
    if (!agrees(value, expected)) {
        std::fprintf(stderr, "leadingNumber gave %.17g, expected %.17g\n", value, expected);
        std::abort();
    }
    return 0;
}
