#pragma once

// The one place that chooses the colour of what the window draws on a colour the program
// fixes: captions on the title, the headers and the legend, and the cells' borders. The
// desktop's own text colour is kept where it reads well on that background; on a dark or
// high-contrast scheme, whose light text would vanish on the calendar's light colours,
// black takes its place.

#include "calendar/palette.hpp"

#include <QColor>

namespace pollen {

// Black reads at 5.2:1 or better on every colour the calendar fixes.
inline constexpr Colour fallbackInk{0x000000};

// The ink for `background` given the desktop's text colour `platformText`.
[[nodiscard]] Colour inkFor(Colour background, Colour platformText) noexcept;

// The same, with the text colour of the application's current palette.
[[nodiscard]] QColor inkFor(Colour background);

} // namespace pollen
