#include "presentation/MultiScreenForm.h"

#include "package/SaverSettings.h"
#include "presentation/SaverWindowState.h"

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

TMultiScreenForm::TMultiScreenForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // Every pixel is painted by paintEvent: no background fill before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Timer1.setInterval(25);
    connect(&Timer1, &QTimer::timeout, this, &TMultiScreenForm::Timer1Timer);
    Timer1.start();
    qApp->installEventFilter(this);
}

bool TMultiScreenForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !FMirroring && watched->isWidgetType()) {
        const QWidget* source = CoverSource;
        const auto* widget = static_cast<QWidget*>(watched);
        if (source && (widget == source || source->isAncestorOf(widget)))
            FSourceChanged +=
                static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(source, QPoint(0, 0)));
    }
    return false;
}

QRegion TMultiScreenForm::ToCover(const QWidget& source, const QRegion& region) const
{
    if (source.size() == size())
        return region;
    const qreal sx = qreal(width()) / source.width(), sy = qreal(height()) / source.height();
    return Scaled(region.boundingRect(), sx, sy) & rect();
}

QRegion TMultiScreenForm::ToSource(const QWidget& source, const QRegion& region) const
{
    if (source.size() == size())
        return region;
    const qreal sx = qreal(source.width()) / width(), sy = qreal(source.height()) / height();
    return Scaled(region.boundingRect(), sx, sy) & source.rect();
}

void TMultiScreenForm::Timer1Timer()
{
    if (!SaverSettings.ImageSameMonitor)
        return;
    const QWidget* source = CoverSource;
    if (!source || source->width() <= 0 || source->height() <= 0 || width() <= 0 || height() <= 0)
        return;
    if (!FMirrored) {
        FMirrored = true;
        FSourceChanged = QRegion();
        update();
        return;
    }
    if (FSourceChanged.isEmpty())
        return;
    update(ToCover(*source, FSourceChanged));
    FSourceChanged = QRegion();
}

void TMultiScreenForm::paintEvent(QPaintEvent* event)
{
    QWidget* source = CoverSource;
    if (!FMirrored || !source || !SaverSettings.ImageSameMonitor || source->width() <= 0 ||
        source->height() <= 0) {
        QPainter(this).fillRect(event->rect(), Qt::black);
        return;
    }
    const QRegion from = ToSource(*source, event->region());
    try {
        const QScopedValueRollback mirroring(FMirroring, true);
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
        FSourceChanged += from;
    }
}

} // namespace vantro
