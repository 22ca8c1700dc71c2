/*
 * Paints a triangle that spans the whole widget, so the widget's size sets its shape.
 */
#include "today_marker.hpp"

#include "accessible_picture.hpp"
#include "palette_ink.hpp"

#include <QPainter>
#include <QPolygonF>

namespace pollen {

TodayMarker::TodayMarker(QWidget *parent) : QWidget(parent)
{
    makeAccessibleAsPicture<TodayMarker>();
}

void TodayMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(inkFor(palette::windowBackground));
    const QRectF r = rect();
    // QRectF's right is left plus width, unlike QRect's: a 10 by 6 widget gives (5,0), (10,6),
    // (0,6).
    painter.drawPolygon(QPolygonF{{r.center().x(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
}

} // namespace pollen
