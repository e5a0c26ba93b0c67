#pragma once

#include "waylandshow/OutputScreens.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace vantro {

// Follows what Qt paints on its offscreen screens and keeps one picture per
// screen up to date: wherever a widget painted (or a window came, went or
// moved), the screen is composed again from the windows over it, those that
// cover a whole screen (the show, its covers) below the others (dialogs), the
// active one on top. Pixels are read from the windows' offscreen stores once
// Qt has flushed them.
class ScreenComposer : public QObject
{
    Q_OBJECT

public:
    explicit ScreenComposer(const std::vector<OutputScreen>& screens);
    ~ScreenComposer() override;

    // Starts following the application's windows.
    void Follow();

    std::size_t ScreenCount() const { return frames_.size(); }
    const OutputScreen& Screen(std::size_t index) const { return screens_[index]; }
    // The screen's picture: 32-bit, 0xffRRGGBB, the screen's size.
    const QImage& Picture(std::size_t index) const { return frames_[index]; }

    // Composes the area (in Qt's desktop coordinates) again soon.
    void Damage(const QRegion& area);
    void DamageScreen(std::size_t index, const QRegion& local);

    // What lies under the windows, painted in the screen's own coordinates:
    // black unless set.
    std::function<void(std::size_t screen, QPainter& painter, const QRegion& local)> paintBackground;
    // A screen's picture changed in local (its own coordinates).
    std::function<void(std::size_t screen, const QRegion& local)> onComposed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Compose();
    void ComposeScreen(std::size_t index, const QRegion& area, const std::vector<QWidget*>& windows);

    std::vector<OutputScreen> screens_;
    std::vector<QImage> frames_;
    QRegion damage_;
    QTimer composeSoon_;
    bool following_ = false;
};

} // namespace vantro
