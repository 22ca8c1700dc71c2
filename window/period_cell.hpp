#pragma once

#include "calendar/palette.hpp"

#include <QColor>
#include <QWidget>

// One half-month of the strip: a plain bordered rectangle in its colour. It paints itself
// whole, so a change of colour repaints this cell and nothing beneath it.
class PeriodCell final : public QWidget {
    Q_OBJECT

public:
    explicit PeriodCell(pollen::Colour colour, QWidget *parent = nullptr);

    [[nodiscard]] pollen::Colour colour() const { return m_colour; }
    // Repaints only when the colour really changes.
    void setColour(pollen::Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    pollen::Colour m_colour{};
};
