#include "builderapp/BuilderIcons.h"

namespace vantro {

QIcon BuilderIcon(const char* name)
{
    // Qt looks there, by name, for an icon the theme does not have.
    static const bool fallbackAdded = [] {
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << QStringLiteral(":/icons"));
        return true;
    }();
    (void)fallbackAdded;
    return QIcon::fromTheme(QString::fromLatin1(name));
}

} // namespace vantro
