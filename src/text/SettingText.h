#pragma once

#include <QString>

#include <string>

namespace vantro {

// Texts and paths of the settings and start-up state are bytes in the
// system's encoding; Qt's strings meet them only through these two.
inline QString FromSettingText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string ToSettingText(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

} // namespace vantro
