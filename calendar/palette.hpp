#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pollen {

// A 24-bit colour written as 0xRRGGBB, the same digits as its #RRGGBB form.
struct Colour {
    std::uint32_t rgb = 0;

    [[nodiscard]] constexpr int red() const noexcept { return static_cast<int>(rgb >> 16 & 0xFFU); }
    [[nodiscard]] constexpr int green() const noexcept { return static_cast<int>(rgb >> 8 & 0xFFU); }
    [[nodiscard]] constexpr int blue() const noexcept { return static_cast<int>(rgb & 0xFFU); }
    constexpr bool operator==(const Colour &) const = default;
};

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

// How much lighter the lighter of two colours is, as WCAG 2.1 measures it: from 1 (the same
// luminance) to 21 (black on white). Text needs 4.5 to be read comfortably, a mark 3.
[[nodiscard]] inline double relativeLuminance(Colour colour) noexcept
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

[[nodiscard]] inline double contrastRatio(Colour a, Colour b) noexcept
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

inline constexpr double textContrast = 4.5;    // WCAG 2.1 SC 1.4.3, captions
inline constexpr double graphicContrast = 3.0; // WCAG 2.1 SC 1.4.11, marks and borders

// Every colour the program fixes, for checks that must hold on each of them.
inline constexpr Colour fixedColours[] = {
    palette::windowBackground, palette::evenStripe, palette::oddStripe,   palette::weakLevel,
    palette::moderateLevel,    palette::strongLevel, palette::secondMonth, palette::thirdMonth,
};

} // namespace pollen
