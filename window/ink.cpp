/*
 * Chooses a text colour by contrast ratio; the one-argument overload feeds the palette's current
 * text colour to the other.
 */
#include "ink.hpp"

#include "qt_conversions.hpp"

#include <QGuiApplication>
#include <QPalette>

namespace pollen {

Colour inkFor(Colour background, Colour platformText) noexcept
{
    // A ratio of exactly textContrast still keeps the desktop's colour.
    return contrastRatio(background, platformText) >= textContrast ? platformText : fallbackInk;
}

QColor inkFor(Colour background)
{
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    return toQColor(inkFor(background, fromQColor(text)));
}

} // namespace pollen
