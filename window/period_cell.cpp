#include "period_cell.hpp"

#include "ink.hpp"
#include "qt_conversions.hpp"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// The cells and today's mark are pictures with names, like images with alternative text.
QAccessibleInterface *accessibleCell(const QString &className, QObject *object)
{
    const bool picture = className == QLatin1String("PeriodCell") || className == QLatin1String("TodayMarker");
    if (picture && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PeriodCell::PeriodCell(pollen::Colour colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PeriodCell::installAccessibility()
{
    QAccessible::installFactory(accessibleCell); // a second install of the same factory is ignored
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
    // A one-pixel border in the ink chosen for the cell's colour, as a plain frame draws it;
    // two fills cost far less than stroking an outline.
    QPainter painter(this);
    painter.fillRect(rect(), pollen::inkFor(m_colour));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), pollen::toQColor(m_colour));
}
