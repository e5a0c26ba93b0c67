#include "waylandshow/FramesToKeeper.h"

#include "framechannel/FrameSender.h"
#include "waylandshow/ScreenComposer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vantro {

FramesToKeeper::FramesToKeeper(framechannel::FrameSender& sender, ScreenComposer& composer)
    : sender_(sender), composer_(composer)
{
}

FramesToKeeper::~FramesToKeeper()
{
    composer_.onComposed = nullptr;
    sender_.onResized = nullptr;
}

void FramesToKeeper::Start()
{
    composer_.onComposed = [this](std::size_t screen, const QRegion& local) { Changed(screen, local); };
    sender_.onResized = [this](int output) {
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
    if (ended_ || output >= sender_.Outputs())
        return;
    std::vector<wayland::PixelRect> rects;
    for (const QRect& r : local)
        rects.push_back({r.x(), r.y(), r.width(), r.height()});
    sender_.Changed(output, rects);
    Hand(output);
}

void FramesToKeeper::Hand(int output)
{
    if (!sender_.CanWrite(output) || sender_.Damage(output).empty())
        return;
    const QImage& picture = composer_.Picture(output);
    const framechannel::WritableFrameView frame = sender_.Frame(output);
    for (const wayland::PixelRect& damaged : sender_.Damage(output)) {
        const QRect r = QRect(damaged.x, damaged.y, damaged.width, damaged.height) & picture.rect() &
                        QRect(0, 0, frame.width, frame.height);
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(reinterpret_cast<unsigned char*>(frame.pixels) + y * frame.stride + r.x() * 4,
                        picture.constScanLine(y) + r.x() * 4, static_cast<std::size_t>(r.width()) * 4);
    }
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
