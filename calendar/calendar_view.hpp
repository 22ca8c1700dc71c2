#pragma once

#include "palette.hpp"

#include <string_view>

namespace pollen {

// What the painting needs of a window: the four things it reads or sets. The Qt window is
// one; the tests use a recording fake and the benchmark a view that does nothing.
class CalendarView {
public:
    virtual ~CalendarView() = default;

    // The row of the selected plant, or any value outside 0..9 when none is selected.
    [[nodiscard]] virtual int selectedRow() const = 0;
    // The stored level text of plant `row` in `period`.
    [[nodiscard]] virtual std::string_view levelText(int period, int row) const = 0;
    virtual void setCellColour(int period, Colour colour) = 0;
    virtual void setSwatchColour(int swatch, Colour colour) = 0;

protected:
    CalendarView() = default;
    CalendarView(const CalendarView &) = default;
    CalendarView &operator=(const CalendarView &) = default;
};

} // namespace pollen
