/*
 * Adapts the core's two-colour inkFor to Qt, reading the palette afresh on each call and caching
 * nothing.
 */
#include "palette_ink.hpp"

#include "qt_conversions.hpp"

#include <QGuiApplication>
#include <QPalette>

namespace pollen {

QColor inkFor(Colour background)
{
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    return toQColor(inkFor(background, fromQColor(text)));
}

} // namespace pollen
