/*
 * Makes the two ways a full-screen run painted offscreen by Qt reaches the screen. The first
 * covers Wayland outputs with our own client; the second sends frames to the lock keeper's
 * process. A Prepare function runs before Qt and fills in the show's screens, and Start, once the
 * application exists, builds a ScreenComposer over those screens and the part that carries its
 * output. Stop tears them down.
 */
#include "app/OffscreenShow.h"

#include "framechannel/FrameSender.h"
#include "wayland/WaylandDisplay.h"
#include "waylandshow/FramesToKeeper.h"
#include "waylandshow/OutputScreens.h"
#include "waylandshow/ScreenComposer.h"
#include "waylandshow/WaylandPresenter.h"

#include <optional>
#include <vector>

namespace vantro {

namespace {

// Covers on every output (overlays where the compositor has the layer shell)
// showing what Qt paints, and the seat's input back to Qt.
class WaylandShow : public OffscreenShow
{
public:
    wayland::WaylandDisplay display;
    std::vector<OutputScreen> screens;

    // False because this show covers the outputs itself; the caller then still applies its own
    // lock hand-over.
    bool ShowsForKeeper() const override { return false; }

    std::string Start(std::function<void(const std::string& reason)> lost) override
    {
        // The shell is asked for only at Start, after Prepare connected and listed outputs.
        const std::optional<wayland::CoverShell> shell = display.PreferredShell();
        if (!shell)
            return "the compositor offers neither the layer shell nor xdg-shell";
        if (!display.CoverOutputs(*shell))
            return display.Error();
        // The composer is made first because the presenter is built on it. Stop undoes this in
        // reverse, dropping the presenter before the composer it refers to.
        composer_.emplace(screens);
        presenter_.emplace(display, *composer_);
        presenter_->onDisconnected = std::move(lost);
        presenter_->Start();
        return {};
    }

    void Stop() override
    {
        presenter_.reset();
        composer_.reset();
    }

private:
    std::optional<ScreenComposer> composer_;
    std::optional<WaylandPresenter> presenter_;
};

// The screens handed to the keeper's process through the frame channel.
class KeeperShow : public OffscreenShow
{
public:
    std::unique_ptr<framechannel::FrameSender> sender;
    std::vector<OutputScreen> screens;

    // True, so the caller does not hand the lock over again: the keeper already holds it.
    bool ShowsForKeeper() const override { return true; }

    std::string Start(std::function<void(const std::string& reason)> lost) override
    {
        // As in WaylandShow, the composer must exist before FramesToKeeper takes it, and Stop
        // resets the frames first.
        composer_.emplace(screens);
        frames_.emplace(*sender, *composer_);
        frames_->onEnded = std::move(lost);
        frames_->Start();
        return {};
    }

    void Stop() override
    {
        frames_.reset();
        composer_.reset();
    }

private:
    std::optional<ScreenComposer> composer_;
    std::optional<FramesToKeeper> frames_;
};

} // namespace

std::string PrepareWaylandShow(const std::string& folder, std::unique_ptr<OffscreenShow>& show)
{
    // The show is built aside and moved into show only when every step succeeded. On any early
    // return, show is left as it was and the partial show is destroyed.
    auto made = std::make_unique<WaylandShow>();
    if (!made->display.Connect())
        return made->display.Error();
    made->screens = LayOutOutputs(made->display.Outputs());
    if (made->screens.empty())
        return "the compositor describes no output to show the screen saver on";
    std::string error;
    // An empty result is taken as failure, with the reason left in error.
    if (UseOffscreenScreens(made->screens, folder, error).empty())
        return error;
    show = std::move(made);
    return {};
}

std::string PrepareShowForKeeper(const std::string& description, const std::string& folder,
                                 std::unique_ptr<OffscreenShow>& show)
{
    std::string error;
    // A description that cannot be parsed returns at once with the parser's reason, prefixed so
    // the user knows it concerns the keeper's frames.
    const std::optional<framechannel::ChannelDescription> channel =
        framechannel::ChannelDescription::Parse(description, error);
    if (!channel)
        return "the lock keeper's frames: " + error;
    auto made = std::make_unique<KeeperShow>();
    made->sender = framechannel::FrameSender::Open(*channel, error);
    if (!made->sender)
        return "the lock keeper's frames: " + error;
    // The keeper's outputs side by side, as it lays them out itself.
    int left = 0;
    // Each frame's index becomes its screen id. The x offset grows by each width, so frames 1920
    // and 1280 wide give rectangles at x 0 and x 1920, both at y 0.
    for (std::size_t i = 0; i < channel->frames.size(); ++i) {
        const framechannel::FrameDescription& frame = channel->frames[i];
        made->screens.push_back(
            {static_cast<std::uint32_t>(i), {}, QRect(left, 0, frame.width, frame.height)});
        left += frame.width;
    }
    if (UseOffscreenScreens(made->screens, folder, error).empty())
        return error;
    show = std::move(made);
    return {};
}

} // namespace vantro
