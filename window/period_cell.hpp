#pragma once

#include "calendar/palette.hpp"

#include <QWidget>

namespace pollen {

// One half-month of the strip: a plain bordered rectangle in its colour. It paints itself
// whole, so a change of colour repaints this cell and nothing beneath it. To assistive
// technology it is a picture with a name.
class PeriodCell final : public QWidget {
    Q_OBJECT

public:
    explicit PeriodCell(Colour colour, QWidget *parent = nullptr);

    [[nodiscard]] Colour colour() const { return m_colour; }
    // Repaints only when the colour really changes.
    void setColour(Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Colour m_colour{};
};

} // namespace pollen
