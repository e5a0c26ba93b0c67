#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vantro {

// A full-screen run whose windows Qt paints offscreen, on screens laid out as
// the outputs they end up on, and that something of ours puts there: our own
// Wayland client, or the process that keeps the lock.
class OffscreenShow
{
public:
    virtual ~OffscreenShow() = default;

    // True for the show of a locked run: the lock is its keeper's.
    virtual bool ShowsForKeeper() const = 0;
    // Once the application is made: puts the windows on screen from now on.
    // lost is told why once nobody can see them any more. Why nothing could
    // be shown, or empty.
    virtual std::string Start(std::function<void(const std::string& reason)> lost) = 0;
    // Before the application goes: lets go of what Start made.
    virtual void Stop() = 0;
};

// Before Qt starts: connects to the Wayland compositor and has Qt paint on
// screens laid out as its outputs (their description goes into folder). Why
// that cannot be, as one line, or empty with show made.
std::string PrepareWaylandShow(const std::string& folder, std::unique_ptr<OffscreenShow>& show);

// The same for the show of a lock keeper on Wayland, on the frame channel that
// description (the keeper's word for it) names.
std::string PrepareShowForKeeper(const std::string& description, const std::string& folder,
                                 std::unique_ptr<OffscreenShow>& show);

} // namespace vantro
