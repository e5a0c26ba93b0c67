#pragma once

#include "package/SaverSettings.h"

#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace vantro {

class ServerMirror;

// A black cover over one further monitor during a full-screen run. Every
// 25 ms it shows again, scaled to its own size, what its source has painted
// since the last time: a picture that stands still costs nothing, and a frame
// that changes part of the picture is mirrored only there. On X11 the X
// server copies (or scales) the source's pixels into this window itself, and
// this window keeps no pixels of its own; elsewhere the source paints into
// this window's pixels.
class MonitorCover : public QWidget
{
    Q_OBJECT

public:
    // Mirrors source while settings.ImageSameMonitor is on; both must outlive
    // the cover's timer. A cover that outlives its source keeps what it last
    // showed.
    MonitorCover(QWidget& source, const SettingsRecord& settings);
    ~MonitorCover() override;

    // The mirror step, run by mirrorTimer_.
    void MirrorStep();

protected:
    // Paints the source into this window's own pixels at this window's
    // scale, where asked; black until the first mirror step.
    void paintEvent(QPaintEvent* event) override;
    // None while the X server draws this window: Qt then paints nothing here.
    QPaintEngine* paintEngine() const override;
    // Sees the paints of every widget, to notice those of the source.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // region of the source in this window's coordinates, or the reverse,
    // widened to whole pixels.
    QRegion ToCover(const QWidget& source, const QRegion& region) const;
    QRegion ToSource(const QWidget& source, const QRegion& region) const;
    // region of this window, asked to be shown again, by the X server or by
    // the source's own paint.
    void PaintInServer(const QRegion& region);
    void PaintHere(const QRegion& region);

    // Guarded: the source may go first.
    const QPointer<QWidget> source_;
    const SettingsRecord& settings_;
    // Copies the source in the X server; none off X11.
    std::unique_ptr<ServerMirror> serverMirror_;
    QTimer mirrorTimer_;
    // A mirror step has found a source to show: until then the cover is black.
    bool mirrored_ = false;
    // What the source painted since the last mirror step, in its coordinates.
    QRegion sourceChanged_;
    // Parts the X server could not copy (the source hidden there), in this
    // window's coordinates: the next mirror step asks again.
    QRegion missed_;
};

} // namespace vantro
