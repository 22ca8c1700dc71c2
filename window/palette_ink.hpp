#pragma once

// The one place in the window that chooses the colour of what it draws on a colour the
// program fixes: captions on the title, the headers and the legend, and the cells' borders,
// by the core's rule (calendar/ink.hpp) with the desktop's text colour.

#include "calendar/ink.hpp"

#include <QColor>

namespace pollen {

// The ink for `background`, with the text colour of the application's current palette.
[[nodiscard]] QColor inkFor(Colour background);

} // namespace pollen
