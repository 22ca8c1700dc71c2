#include "today_marker.hpp"

#include "ink.hpp"

#include <QPainter>
#include <QPolygonF>

TodayMarker::TodayMarker(QWidget *parent) : QWidget(parent) {}

void TodayMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pollen::inkFor(pollen::palette::windowBackground));
    const QRectF r = rect();
    painter.drawPolygon(QPolygonF{{r.center().x(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
}
