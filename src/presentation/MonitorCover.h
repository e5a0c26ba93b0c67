#pragma once

#include "package/SaverSettings.h"

#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

namespace vantro {

// A black cover over one further monitor during a full-screen run. Every
// 25 ms it shows again, scaled to its own size, what its source has painted
// since the last time: a picture that stands still costs nothing, and a frame
// that changes part of the picture is mirrored only there.
class MonitorCover : public QWidget
{
    Q_OBJECT

public:
    // Mirrors source while settings.ImageSameMonitor is on; both must outlive
    // the cover's timer. A cover that outlives its source keeps what it last
    // showed.
    MonitorCover(QWidget& source, const SettingsRecord& settings);

    // The mirror step, run by mirrorTimer_.
    void MirrorStep();

protected:
    // Paints the source into this window's own pixels at this window's
    // scale, where asked; black until the first mirror step.
    void paintEvent(QPaintEvent* event) override;
    // Sees the paints of every widget, to notice those of the source.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // region of the source in this window's coordinates, or the reverse,
    // widened to whole pixels.
    QRegion ToCover(const QWidget& source, const QRegion& region) const;
    QRegion ToSource(const QWidget& source, const QRegion& region) const;

    // Guarded: the source may go first.
    const QPointer<QWidget> source_;
    const SettingsRecord& settings_;
    QTimer mirrorTimer_;
    // A mirror step has found a source to show: until then the cover is black.
    bool mirrored_ = false;
    // What the source painted since the last mirror step, in its coordinates.
    QRegion sourceChanged_;
    // The source is painting into a cover: its paints are the covers' own, no
    // change for any of them (or each cover's copy would make the others copy).
    static inline bool mirroring_ = false;
};

} // namespace vantro
