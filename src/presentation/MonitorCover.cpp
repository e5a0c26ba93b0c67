#include "presentation/MonitorCover.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace vantro {

namespace {

// The rectangle scaled by (sx, sy), grown to whole pixels on every side.
QRect Scaled(const QRect& r, qreal sx, qreal sy)
{
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy).toAlignedRect();
}

} // namespace

MonitorCover::MonitorCover(QWidget& source, const SettingsRecord& settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), source_(&source), settings_(settings)
{
    // Every pixel is painted by paintEvent: no background fill before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mirrorTimer_.setInterval(25);
    connect(&mirrorTimer_, &QTimer::timeout, this, &MonitorCover::MirrorStep);
    mirrorTimer_.start();
    qApp->installEventFilter(this);
}

bool MonitorCover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !mirroring_ && watched->isWidgetType()) {
        const QWidget* source = source_;
        const auto* widget = static_cast<QWidget*>(watched);
        if (source && (widget == source || source->isAncestorOf(widget)))
            sourceChanged_ +=
                static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(source, QPoint(0, 0)));
    }
    return false;
}

QRegion MonitorCover::ToCover(const QWidget& source, const QRegion& region) const
{
    if (source.size() == size())
        return region;
    const qreal sx = qreal(width()) / source.width(), sy = qreal(height()) / source.height();
    return Scaled(region.boundingRect(), sx, sy) & rect();
}

QRegion MonitorCover::ToSource(const QWidget& source, const QRegion& region) const
{
    if (source.size() == size())
        return region;
    const qreal sx = qreal(source.width()) / width(), sy = qreal(source.height()) / height();
    return Scaled(region.boundingRect(), sx, sy) & source.rect();
}

void MonitorCover::MirrorStep()
{
    if (!settings_.ImageSameMonitor)
        return;
    const QWidget* source = source_;
    if (!source || source->width() <= 0 || source->height() <= 0 || width() <= 0 || height() <= 0)
        return;
    if (!mirrored_) {
        mirrored_ = true;
        sourceChanged_ = QRegion();
        update();
        return;
    }
    if (sourceChanged_.isEmpty())
        return;
    update(ToCover(*source, sourceChanged_));
    sourceChanged_ = QRegion();
}

void MonitorCover::paintEvent(QPaintEvent* event)
{
    QWidget* source = source_;
    if (!mirrored_ || !source || !settings_.ImageSameMonitor || source->width() <= 0 ||
        source->height() <= 0) {
        QPainter(this).fillRect(event->rect(), Qt::black);
        return;
    }
    const QRegion from = ToSource(*source, event->region());
    try {
        const QScopedValueRollback mirroring(mirroring_, true);
        // The source paints straight into this window at its scale: no copy
        // of the source is kept, and only the part asked for is painted. The
        // part's corner is where it belongs in the source (render puts the
        // part's corner at the offset given).
        QPainter painter(this);
        painter.scale(qreal(width()) / source->width(), qreal(height()) / source->height());
        source->render(&painter, from.boundingRect().topLeft(), from,
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
    } catch (...) {
        // The source may be going away: black for now, and the next mirror
        // step tries the part again.
        QPainter(this).fillRect(event->rect(), Qt::black);
        sourceChanged_ += from;
    }
}

} // namespace vantro
