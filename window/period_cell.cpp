#include "period_cell.hpp"

#include "accessible_picture.hpp"
#include "palette_ink.hpp"
#include "qt_conversions.hpp"

#include <QPainter>

namespace pollen {

PeriodCell::PeriodCell(Colour colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    makeAccessibleAsPicture<PeriodCell>();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PeriodCell::setColour(Colour colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void PeriodCell::paintEvent(QPaintEvent *)
{
    // A one-pixel border in the ink chosen for the cell's colour, as a plain frame draws it;
    // two fills cost far less than stroking an outline.
    QPainter painter(this);
    painter.fillRect(rect(), inkFor(m_colour));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), toQColor(m_colour));
}

} // namespace pollen
