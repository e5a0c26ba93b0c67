#pragma once

#include "raster/Color.h"

#include <QColor>

namespace vantro {

// Settings keep colours with red in the low byte; Qt's colours are plain
// channels. Only the low 24 bits carry a colour: the high byte (a system
// colour's index, say) has no Qt counterpart.
inline QColor ToQColor(Color c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

inline Color FromQColor(const QColor& c)
{
    return MakeColor(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

} // namespace vantro
