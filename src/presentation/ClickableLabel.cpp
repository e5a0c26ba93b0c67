#include "presentation/ClickableLabel.h"

#include <QMouseEvent>

namespace vantro {

void ClickableLabel::SetHint(const QString& hint)
{
    hint_ = hint;
    // A tool tip that looks like markup would be shown as rich text.
    setToolTip(hint.isEmpty() ? QString()
                              : QStringLiteral("<p>") + hint.toHtmlEscaped() + QStringLiteral("</p>"));
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClick(*this);
}

} // namespace vantro
