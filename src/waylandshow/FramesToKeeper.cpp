/*
 * Carries the show's composed screens to the keeper through the frame sender. Start hooks composer
 * changes and sender resizes to Changed, watches the sender's descriptor and makes the composer
 * follow. Changed records damage with the sender; Hand copies it into the shared frame once
 * writing is allowed. Each message from the keeper retries every output, and a failed read ends
 * the channel for good.
 */
#include "waylandshow/FramesToKeeper.h"

#include "framechannel/FrameSender.h"
#include "waylandshow/QtFrames.h"
#include "waylandshow/ScreenComposer.h"

#include <vector>

namespace vantro {

FramesToKeeper::FramesToKeeper(framechannel::FrameSender& sender, ScreenComposer& composer)
    : sender_(sender), composer_(composer)
{
}

FramesToKeeper::~FramesToKeeper()
{
    // Both callbacks capture this, so they are cleared before it goes.
    composer_.onComposed = nullptr;
    sender_.onResized = nullptr;
}

void FramesToKeeper::Start()
{
    composer_.onComposed = [this](std::size_t screen, const QRegion& local) { Changed(screen, local); };
    sender_.onResized = [this](int output) {
        // A resized frame gets the whole picture as damage so it is filled completely; outputs
        // past the composer's screens are ignored.
        if (static_cast<std::size_t>(output) < composer_.ScreenCount())
            Changed(output, QRegion(composer_.Picture(output).rect()));
    };
    messages_ = std::make_unique<QSocketNotifier>(sender_.Fd(), QSocketNotifier::Read);
    connect(messages_.get(), &QSocketNotifier::activated, this, &FramesToKeeper::ReadMessages);
    composer_.Follow();
}

void FramesToKeeper::Changed(std::size_t screen, const QRegion& local)
{
    const int output = static_cast<int>(screen);
    // Screens beyond the sender's outputs, and any change after the end, are dropped.
    if (ended_ || output >= sender_.Outputs())
        return;
    std::vector<wayland::PixelRect> rects;
    for (const QRect& r : local)
        rects.push_back(PixelRectOf(r));
    sender_.Changed(output, rects);
    Hand(output);
}

void FramesToKeeper::Hand(int output)
{
    // Damage stays gathered in the sender until the frame can be written; ReadMessages retries
    // when the keeper answers.
    if (!sender_.CanWrite(output) || sender_.Damage(output).empty())
        return;
    const framechannel::WritableFrameView frame = sender_.Frame(output);
    for (const wayland::PixelRect& damaged : sender_.Damage(output))
        wayland::CopyFramePart(FrameOf(composer_.Picture(output)), frame.pixels, frame.stride, frame.width,
                               frame.height, damaged);
    // A failed send on a closed sender is read at once, so onEnded fires now rather than on the
    // next notifier event.
    if (!sender_.Send(output) && !sender_.IsOpen())
        ReadMessages();
}

void FramesToKeeper::ReadMessages()
{
    if (ended_)
        return;
    if (!sender_.ReadMessages()) {
        ended_ = true;
        messages_.reset();
        if (onEnded)
            onEnded(sender_.EndReason());
        return;
    }
    for (int output = 0; output < sender_.Outputs(); ++output)
        Hand(output);
}

} // namespace vantro
