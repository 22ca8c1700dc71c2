#pragma once

// Which ink a caption takes on a colour the program fixes. Both front ends ask here: the
// desktop with its palette's text colour, the page with its style's. The front end's own text
// colour is kept where it reads well on that background; on a dark or high-contrast scheme,
// whose light text would vanish on the calendar's light colours, black takes its place.

#include "palette.hpp"

namespace pollen {

// Black reads at 5.2:1 or better on every colour the calendar fixes.
inline constexpr Colour fallbackInk{0x000000};

// The ink for `background` given the front end's text colour `platformText`.
[[nodiscard]] constexpr Colour inkFor(Colour background, Colour platformText) noexcept
{
    return contrastRatio(background, platformText) >= textContrast ? platformText : fallbackInk;
}

static_assert(inkFor(palette::evenStripe, Colour{0xFFFFFF}) == fallbackInk &&
              inkFor(palette::weakLevel, Colour{0x202020}) == Colour{0x202020});

} // namespace pollen
