#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pollen {

// A 24-bit colour written as 0xRRGGBB, the same digits as its #RRGGBB form.
struct Colour {
    std::uint32_t rgb = 0;

    [[nodiscard]] constexpr int red() const noexcept { return static_cast<int>(rgb >> 16 & 0xFFU); }
    [[nodiscard]] constexpr int green() const noexcept { return static_cast<int>(rgb >> 8 & 0xFFU); }
    [[nodiscard]] constexpr int blue() const noexcept { return static_cast<int>(rgb & 0xFFU); }
    constexpr bool operator==(const Colour &) const = default;
};

// "#RRGGBB", as a style sheet and a manifest take a colour.
[[nodiscard]] inline std::string hexColour(Colour colour)
{
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += digits[(colour.rgb >> static_cast<unsigned>(shift)) & 0xFU];
    return out;
}

// Every colour the window shows, named for what it marks.
namespace palette {
inline constexpr Colour windowBackground{0xC0C0FF};
inline constexpr Colour evenStripe{0xFFE0C0};
inline constexpr Colour oddStripe{0xFFC080};
inline constexpr Colour weakLevel{0x80FF80};
inline constexpr Colour moderateLevel{0xFF00FF};
inline constexpr Colour strongLevel{0xFF0000};
// Month headers cycle through three colours; the first is the weak level's.
inline constexpr Colour firstMonth = weakLevel;
inline constexpr Colour secondMonth{0x80FFFF};
inline constexpr Colour thirdMonth{0xFF80FF};
} // namespace palette

// The stripe of a half-month: its cell and its header in the strip.
[[nodiscard]] constexpr Colour stripeColour(int period) noexcept
{
    return period % 2 == 0 ? palette::evenStripe : palette::oddStripe;
}

// The header colour of month `month` (0 for January).
[[nodiscard]] constexpr Colour monthColour(int month) noexcept
{
    switch (month % 3) {
    case 0: return palette::firstMonth;
    case 1: return palette::secondMonth;
    default: return palette::thirdMonth;
    }
}

namespace detail {
// x to the power 1/5, for 0 <= x <= 1, by Newton's method: exact enough after a few dozen steps.
constexpr double fifthRoot(double x) noexcept
{
    if (x <= 0.0)
        return 0.0;
    double y = 1.0;
    for (int step = 0; step < 60; ++step)
        y = (4.0 * y + x / (y * y * y * y)) / 5.0;
    return y;
}

// A channel of 0 to 255 as light, linear from 0 to 1 (sRGB's transfer curve as WCAG 2.1 gives it).
// Worked out each time, in a microsecond: a table of all 256 would be 2 KB more for the page to
// fetch, and a power function more code.
constexpr double linearChannel(int channel) noexcept
{
    const double c = channel / 255.0;
    if (c <= 0.03928)
        return c / 12.92;
    const double t = (c + 0.055) / 1.055;
    return t * t * fifthRoot(t * t); // t to the power 2.4
}

} // namespace detail

// The light a colour gives, as WCAG 2.1 weighs its channels: from 0 (black) to 1 (white).
[[nodiscard]] constexpr double relativeLuminance(Colour colour) noexcept
{
    using detail::linearChannel;
    return 0.2126 * linearChannel(colour.red()) + 0.7152 * linearChannel(colour.green()) +
           0.0722 * linearChannel(colour.blue());
}

// How much lighter the lighter of two colours is, as WCAG 2.1 measures it: from 1 (the same
// luminance) to 21 (black on white). Text needs 4.5 to be read comfortably, a mark 3.
[[nodiscard]] constexpr double contrastRatio(Colour a, Colour b) noexcept
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A colour as a greyscale printer, a photocopy or poppler's grey rendering gives it: the
// weights 0.30, 0.59 and 0.11 of red, green and blue.
[[nodiscard]] constexpr Colour greyOf(Colour colour) noexcept
{
    const int grey = (30 * colour.red() + 59 * colour.green() + 11 * colour.blue() + 50) / 100;
    const auto g = static_cast<std::uint32_t>(grey);
    return Colour{(g << 16) | (g << 8) | g};
}

inline constexpr double textContrast = 4.5; // WCAG 2.1 SC 1.4.3, captions
inline constexpr double markContrast = 3.0; // WCAG 2.1 SC 1.4.11, a mark that is not text

// Every colour the program fixes, for checks that must hold on each of them.
inline constexpr Colour fixedColours[] = {
    palette::windowBackground, palette::evenStripe, palette::oddStripe,   palette::weakLevel,
    palette::moderateLevel,    palette::strongLevel, palette::secondMonth, palette::thirdMonth,
};

namespace detail {
constexpr bool blackReadsOnEveryFixedColour(double ratio) noexcept
{
    for (const Colour colour : fixedColours)
        if (contrastRatio(colour, Colour{0x000000}) < ratio)
            return false;
    return true;
}
} // namespace detail

// What a caption falls back to when the desktop's text colour would not read.
static_assert(detail::blackReadsOnEveryFixedColour(5.2), "black must read at 5.2:1 on every fixed colour");
static_assert(contrastRatio(Colour{0x000000}, Colour{0xFFFFFF}) > 20.99 && contrastRatio(Colour{0x000000}, Colour{0xFFFFFF}) < 21.01);

} // namespace pollen
