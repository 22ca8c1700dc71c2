#pragma once

// The one place where the core's texts and colours become Qt's.

#include "calendar/palette.hpp"

#include <QColor>
#include <QString>

#include <string_view>

namespace pollen {

// The core's texts are UTF-8.
[[nodiscard]] inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline QColor toQColor(Colour colour)
{
    return QColor::fromRgb(colour.rgb); // opaque: fromRgb ignores the (zero) top byte
}

[[nodiscard]] inline Colour fromQColor(const QColor &colour)
{
    return Colour{static_cast<std::uint32_t>(colour.rgb() & 0xFFFFFFU)};
}

} // namespace pollen
