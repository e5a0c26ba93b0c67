#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace vantro {

// A black cover over one further monitor during a full-screen run. Every
// 25 ms it copies the picture of CoverSource, scaled to its own size, when
// the source has painted anything since the last copy: a picture that stands
// still costs nothing.
class TMultiScreenForm : public QWidget
{
    Q_OBJECT

public:
    TMultiScreenForm();

    // The mirror step, run by Timer1.
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Sees the paints of every widget, to notice those of the source.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer Timer1;
    // The last copy of the source, at this window's size; null until the first
    // one (the cover is then plain black).
    QImage FMirror;
    // The source painted since the last copy.
    bool FSourceChanged = true;
    // A copy is being made: the source's paints are this cover's own.
    bool FMirroring = false;
};

} // namespace vantro
