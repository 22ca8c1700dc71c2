#pragma once

#include "calendar/palette.hpp"

#include <QWidget>

// One half-month of the strip: a plain bordered rectangle in its colour. It paints itself
// whole, so a change of colour repaints this cell and nothing beneath it.
class PeriodCell final : public QWidget {
    Q_OBJECT

public:
    explicit PeriodCell(pollen::Colour colour, QWidget *parent = nullptr);

    // To assistive technology a cell (and today's mark) is a picture with a name, like an
    // image's alternative text; a bare widget would be a "filler", which screen readers pass
    // over. Qt forgets the factories when its application ends, so each application installs
    // it again.
    static void installAccessibility();

    [[nodiscard]] pollen::Colour colour() const { return m_colour; }
    // Repaints only when the colour really changes.
    void setColour(pollen::Colour colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    pollen::Colour m_colour{};
};
