#include "presentation/MultiScreenForm.h"

#include "package/SaverSettings.h"
#include "presentation/SaverWindowState.h"

#include <QApplication>
#include <QPainter>
#include <QScopedValueRollback>

namespace vantro {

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
            FSourceChanged = true;
    }
    return false;
}

void TMultiScreenForm::Timer1Timer()
{
    if (!SaverSettings.ImageSameMonitor)
        return;
    try {
        QWidget* source = CoverSource;
        if (!source || source->width() <= 0 || source->height() <= 0 || width() <= 0 || height() <= 0)
            return;
        if (FMirror.size() != size()) {
            FMirror = QImage(size(), QImage::Format_RGB32);
            FMirror.fill(Qt::black);
            FSourceChanged = true;
        }
        if (!FSourceChanged)
            return;
        FSourceChanged = false;
        const QScopedValueRollback mirroring(FMirroring, true);
        // The source paints itself straight into the copy at the cover's
        // scale: no full-size grab of the source and no second scaling pass.
        QPainter painter(&FMirror);
        painter.scale(qreal(width()) / source->width(), qreal(height()) / source->height());
        source->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        painter.end();
        update();
    } catch (...) {
        // The source may be going away; the next tick tries again.
    }
}

void TMultiScreenForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (FMirror.size() == size())
        painter.drawImage(0, 0, FMirror);
    else
        painter.fillRect(rect(), Qt::black);
}

} // namespace vantro
