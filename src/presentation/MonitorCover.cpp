#include "presentation/MonitorCover.h"

#include "presentation/ServerMirror.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace vantro {

namespace {

// Set on the source while it paints into a cover: those paints are the
// covers' own, no change for any of them (or each cover's copy would make the
// others copy). The flag lives on the source, the one window that every
// cover of the run mirrors.
constexpr char kPaintingIntoCover[] = "vantroPaintingIntoCover";

// The rectangle scaled by (sx, sy), grown to whole pixels on every side.
QRect Scaled(const QRect& r, qreal sx, qreal sy)
{
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy).toAlignedRect();
}

// Every rectangle of the region scaled, each grown to whole pixels.
QRegion Scaled(const QRegion& region, qreal scale)
{
    QRegion scaled;
    for (const QRect& r : region)
        scaled += Scaled(r, scale, scale);
    return scaled;
}

// A widget's size in the device pixels of its window.
QSize DeviceSize(const QWidget& widget)
{
    return (QSizeF(widget.size()) * widget.devicePixelRatioF()).toSize();
}

} // namespace

MonitorCover::MonitorCover(QWidget& source, const SettingsRecord& settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), source_(&source), settings_(settings)
{
    // Every pixel is painted by paintEvent: no background fill before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    serverMirror_ = ServerMirror::Create();
    if (serverMirror_) {
        // The X server puts every pixel of this window: Qt keeps none.
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        serverMirror_->OnMissed = [this](const QRegion& missed) {
            missed_ += Scaled(missed, 1 / devicePixelRatioF()) & rect();
        };
    }
    mirrorTimer_.setInterval(25);
    connect(&mirrorTimer_, &QTimer::timeout, this, &MonitorCover::MirrorStep);
    mirrorTimer_.start();
    qApp->installEventFilter(this);
}

MonitorCover::~MonitorCover() = default;

QPaintEngine* MonitorCover::paintEngine() const
{
    return serverMirror_ ? nullptr : QWidget::paintEngine();
}

bool MonitorCover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        const QWidget* source = source_;
        const auto* widget = static_cast<QWidget*>(watched);
        if (source && (widget == source || source->isAncestorOf(widget)) &&
            !source->property(kPaintingIntoCover).toBool())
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
    QRegion changed = std::exchange(missed_, QRegion());
    if (!sourceChanged_.isEmpty())
        changed += ToCover(*source, std::exchange(sourceChanged_, QRegion()));
    if (!changed.isEmpty())
        update(changed);
}

void MonitorCover::paintEvent(QPaintEvent* event)
{
    if (serverMirror_)
        PaintInServer(event->region());
    else
        PaintHere(event->region());
}

void MonitorCover::PaintInServer(const QRegion& region)
{
    const QWidget* source = source_;
    const QWindow* sourceWindow = source ? source->windowHandle() : nullptr;
    const QRegion device = Scaled(region, devicePixelRatioF());
    if (!mirrored_ || !sourceWindow || !settings_.ImageSameMonitor || source->width() <= 0 ||
        source->height() <= 0) {
        serverMirror_->FillBlack(winId(), device);
        return;
    }
    if (!sourceWindow->isExposed()) {
        // The source is not on screen (yet): its window holds no picture to
        // copy. This window keeps what it shows, and the next step asks again.
        missed_ += region;
        return;
    }
    serverMirror_->Copy(sourceWindow->winId(), DeviceSize(*source), winId(), DeviceSize(*this), device);
}

void MonitorCover::PaintHere(const QRegion& region)
{
    QWidget* source = source_;
    if (!mirrored_ || !source || !settings_.ImageSameMonitor || source->width() <= 0 ||
        source->height() <= 0) {
        QPainter(this).fillRect(region.boundingRect(), Qt::black);
        return;
    }
    const QRegion from = ToSource(*source, region);
    source->setProperty(kPaintingIntoCover, true);
    try {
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
        QPainter(this).fillRect(region.boundingRect(), Qt::black);
        sourceChanged_ += from;
    }
    if (source_)
        source_->setProperty(kPaintingIntoCover, false);
}

} // namespace vantro
