#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace vantro {

// A black cover over one further monitor during a full-screen run. Every
// 25 ms it copies the picture of CoverSource, scaled to its own size.
class TMultiScreenForm : public QWidget
{
    Q_OBJECT

public:
    TMultiScreenForm();

    // The mirror step, run by Timer1.
    void Timer1Timer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer Timer1;
    // The last copy of the source, at this window's size; null until the first
    // one (the cover is then plain black).
    QImage FMirror;
};

} // namespace vantro
