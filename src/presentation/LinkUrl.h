#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vantro {

// The address that a link of the settings dialog opens. The texts come from
// the saver's settings, that is from whoever built the saver, so a click
// opens web and mail addresses only, never a file or a program. A text
// without "://" that is no "mailto:" address is a web address without its
// scheme and gets "http://" in front. Nothing for anything else.
std::optional<QUrl> LinkUrl(const QString& target);

} // namespace vantro
