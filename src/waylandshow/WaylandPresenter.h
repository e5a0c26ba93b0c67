#pragma once

#include "waylandshow/OutputScreens.h"
#include "waylandshow/SeatEvents.h"
#include "wayland/FrameView.h"

#include <QImage>
#include <QObject>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vantro {

namespace wayland {
class CoverSurface;
class WaylandDisplay;
} // namespace wayland

// Puts what Qt paints on its offscreen screens onto the compositor's outputs,
// one cover surface each, and hands the seat's input back to Qt. Each screen
// is composed from the windows over it (the show's windows below, dialogs
// above) wherever a widget painted, and only those parts are copied and
// damaged on the output. An output that comes after the start shows the first
// one's picture.
class WaylandPresenter : public QObject
{
    Q_OBJECT

public:
    // The display must be connected and outlive the presenter; screens are
    // the ones Qt's offscreen platform was given.
    WaylandPresenter(wayland::WaylandDisplay& display, std::vector<OutputScreen> screens);
    ~WaylandPresenter() override;

    // Covers every output (overlays of the layer shell where offered) and
    // follows the windows from now on. False, with the reason, when no
    // surface could be made.
    bool Start(std::string& error);

    // The connection to the compositor broke: nothing shows any longer.
    std::function<void(const std::string& reason)> onDisconnected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ScreenFrame
    {
        std::uint32_t outputGlobal = 0;
        QRect box;
        QImage image;
    };

    void Damage(const QRegion& area);
    void Compose();
    void ComposeFrame(ScreenFrame& frame, const QRegion& area, const std::vector<QWidget*>& windows);
    void Present(wayland::CoverSurface& cover);
    void PresentAll();
    void ReadEvents();
    void Disconnected();
    // The frame an output shows: its own, or the first screen's for an
    // output Qt has no screen for.
    ScreenFrame& FrameOf(std::uint32_t outputGlobal);
    wayland::CoverSurface* CoverUnder(const void* surface) const;

    wayland::WaylandDisplay& display_;
    std::vector<ScreenFrame> frames_;
    // Damage each output owes the compositor, in its frame's pixels.
    std::map<std::uint32_t, std::vector<wayland::PixelRect>> owed_;
    // The size each output's surface last got a frame at.
    std::map<std::uint32_t, QSize> shownSize_;
    QRegion damage_;
    QTimer composeSoon_;
    std::unique_ptr<QSocketNotifier> events_;
    SeatEvents seat_;
    bool disconnected_ = false;
};

} // namespace vantro
