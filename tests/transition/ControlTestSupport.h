#pragma once

// Small fixtures for the transition control's widget tests.

#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "support/PatternBitmap.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vantro::test {

// Pumps events until cond holds; false when the generous deadline passes.
inline bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick; // wakes the wait below even when nothing else happens
    tick.start(2);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Pumps events for a while: used only to give a wrong callback the chance to
// happen, never to wait for a right one.
inline void PumpFor(int ms)
{
    QDeadlineTimer deadline(ms);
    WaitUntil([&] { return deadline.hasExpired(); }, ms + 1000);
}

// What the widget paints, over a background of `under`.
inline QImage Render(QWidget& widget, QColor under = Qt::magenta)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(under);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

inline Color PixelOf(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return MakeColor(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

} // namespace vantro::test
