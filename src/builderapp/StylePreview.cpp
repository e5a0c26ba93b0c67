#include "builderapp/StylePreview.h"

#include <QImageReader>

namespace vantro {

namespace {

// Long enough to see the picture between two transitions.
constexpr int kPassIntervalMs = 2500;
// A pass asked for while a transition runs waits this long for it to end.
constexpr int kRetryMs = 100;

} // namespace

StylePreview::StylePreview(QWidget* parent) : QWidget(parent), layout_(this)
{
    setFixedSize(320, 200);
    hintLabel_.setText(tr("Add two pictures to see the styles with them."));
    hintLabel_.setAlignment(Qt::AlignCenter);
    hintLabel_.setWordWrap(true);
    layout_.addWidget(&hintLabel_);
    layout_.addWidget(&control_);
    connect(&passTimer_, &QTimer::timeout, this, &StylePreview::Pass);
}

void StylePreview::SetPictures(const QStringList& pictures)
{
    if (pictures == sources_)
        return;
    sources_ = pictures;
    copies_.clear();
    for (const QString& source : sources_) {
        QImageReader reader(source);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid())
            reader.setScaledSize(size.scaled(this->size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        const QString copy = copiesFolder_.filePath(QString::number(copies_.size()) + ".bmp");
        const QImage image = reader.read();
        if (!image.isNull() && image.save(copy, "BMP"))
            copies_ << copy;
    }
    layout_.setCurrentWidget(copies_.size() < 2 ? static_cast<QWidget*>(&hintLabel_) : &control_);
    if (copies_.size() >= 2 && isVisible())
        Pass();
}

void StylePreview::SetStyle(TransitionStyle style)
{
    style_ = style;
    if (isVisible())
        Pass();
}

void StylePreview::Pass()
{
    if (copies_.size() < 2)
        return;
    // A transition under way ends with its own style; the new one follows.
    if (control_.Animating()) {
        passTimer_.start(kRetryMs);
        return;
    }
    passTimer_.start(kPassIntervalMs);
    shown_ = 1 - shown_;
    control_.LoadPicture(copies_[shown_], LoadOptions{});
    control_.SetStyle(style_);
    control_.Execute();
}

void StylePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Pass();
}

void StylePreview::hideEvent(QHideEvent* event)
{
    passTimer_.stop();
    QWidget::hideEvent(event);
}

} // namespace vantro
