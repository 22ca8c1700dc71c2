#include "period_cell.hpp"

#include <QPainter>

PeriodCell::PeriodCell(pollen::Colour colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PeriodCell::setColour(pollen::Colour colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void PeriodCell::paintEvent(QPaintEvent *)
{
    // A one-pixel border in the text colour, as a plain frame draws it; two fills cost far
    // less than stroking an outline.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor::fromRgb(m_colour.rgb));
}
