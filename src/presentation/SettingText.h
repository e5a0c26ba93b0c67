#pragma once

#include <QString>

#include <string>

namespace vantro {

// Texts and paths of the settings and start-up state are bytes in the
// system's encoding.
inline QString FromSettingText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vantro
