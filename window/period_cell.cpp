#include "period_cell.hpp"

#include "qt_conversions.hpp"

#include <QAccessibleWidget>
#include <QPainter>

namespace {

// To assistive technology a cell is a picture with a name, like an image's alternative text;
// a bare widget would be a "filler", which screen readers pass over.
QAccessibleInterface *accessibleCell(const QString &className, QObject *object)
{
    if (className == QLatin1String("PeriodCell") && object != nullptr && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

PeriodCell::PeriodCell(pollen::Colour colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleCell);
        return true;
    }();
    Q_UNUSED(factoryInstalled)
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
    painter.fillRect(rect().adjusted(1, 1, -1, -1), pollen::toQColor(m_colour));
}
