/*
 * Turns a settings link text into an http, https, ftp or mailto address, refusing other schemes, a
 * web address without a host and a mail address without a path.
 */
#include "presentation/LinkUrl.h"

namespace vantro {

std::optional<QUrl> LinkUrl(const QString& target)
{
    const QString text = target.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const bool mail = text.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    const QUrl url(mail || text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return url.path().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        return url.host().isEmpty() ? std::nullopt : std::optional<QUrl>(url);
    return std::nullopt;
}

} // namespace vantro
