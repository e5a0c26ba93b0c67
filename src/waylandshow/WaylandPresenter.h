#pragma once

#include "wayland/FrameView.h"
#include "waylandshow/SeatEvents.h"

#include <QObject>
#include <QSize>
#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantro {

class ScreenComposer;

namespace wayland {
class CoverSurface;
class WaylandDisplay;
} // namespace wayland

// Puts the composer's screens on the compositor's outputs, one cover surface
// each (made by whoever covers the outputs: overlays, toplevels or a session
// lock), copying and damaging only what changed, and hands the seat's input
// to Qt. An output Qt has no screen for (added after the start) shows the
// first screen's picture.
class WaylandPresenter : public QObject
{
    Q_OBJECT

public:
    // The display must be connected; it and the composer outlive the
    // presenter.
    WaylandPresenter(wayland::WaylandDisplay& display, ScreenComposer& composer);
    ~WaylandPresenter() override;

    // Starts reading the compositor's events and presenting on every cover.
    void Start();

    // The connection to the compositor broke: nothing shows any longer.
    std::function<void(const std::string& reason)> onDisconnected;
    // Input from the seat, once the compositor's events are handled (so that
    // a nested loop it starts does not run inside them). Unset, it goes to Qt
    // as from a platform.
    std::function<void(const wayland::KeyPress&)> onKey;
    std::function<void(const wayland::PointerEvent&, QPoint at)> onPointer;

    SeatEvents& Seat() { return seat_; }

private:
    void Owe(std::size_t screen, const QRegion& local);
    void Present(wayland::CoverSurface& cover);
    void ReadEvents();
    void Disconnected();
    // The screen an output shows: its own, or the first for an output Qt has
    // no screen for.
    std::size_t ScreenOf(std::uint32_t outputGlobal) const;
    wayland::CoverSurface* CoverUnder(const void* surface) const;

    wayland::WaylandDisplay& display_;
    ScreenComposer& composer_;
    // Damage each output owes the compositor, in its screen's pixels.
    std::map<std::uint32_t, std::vector<wayland::PixelRect>> owed_;
    // The size each output's surface last got a frame at.
    std::map<std::uint32_t, QSize> shownSize_;
    std::unique_ptr<QSocketNotifier> events_;
    SeatEvents seat_;
    bool disconnected_ = false;
};

} // namespace vantro
