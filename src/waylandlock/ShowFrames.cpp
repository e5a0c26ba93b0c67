/*
 * Keeps one RGB32 picture per screen, black at first, and updates it from the frame channel the
 * show writes into. OpenForShow makes the receiver on first use or reopens it for a later show,
 * then watches its descriptor so Read runs as messages come. Read copies the damaged parts of each
 * changed frame into the matching picture and reports them through onChanged; when reading fails,
 * onEnded gets the receiver's reason and the pictures stay as they were.
 */
#include "waylandlock/ShowFrames.h"

#include "framechannel/FrameReceiver.h"
#include "waylandshow/QtFrames.h"

#include <QPainter>
#include <QRegion>

namespace vantro {

ShowFrames::ShowFrames(const std::vector<QSize>& screens) : sizes_(screens)
{
    // Pictures are indexed like sizes_, and the receiver's sizes come from the same vector, so
    // output n in Read and screen n in Paint both mean pictures_[n].
    for (const QSize& size : sizes_) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
        pictures_.push_back(std::move(picture));
    }
}

ShowFrames::~ShowFrames() = default;

std::optional<framechannel::ChannelDescription> ShowFrames::OpenForShow(std::string& error)
{
    // The old notifier goes first and a new one is made on whatever descriptor the receiver has
    // afterwards, so Read never watches a stale one.
    messages_.reset();
    if (!receiver_) {
        std::vector<framechannel::FrameSize> sizes;
        for (const QSize& size : sizes_)
            sizes.push_back({size.width(), size.height()});
        receiver_ = framechannel::FrameReceiver::Create(sizes, error);
        if (!receiver_)
            return std::nullopt;
    } else if (!receiver_->Reopen(error)) {
        return std::nullopt;
    }
    // Made only after the receiver is ready; a failed Create or Reopen leaves no notifier, so Read
    // is not reached.
    messages_ = std::make_unique<QSocketNotifier>(receiver_->Fd(), QSocketNotifier::Read);
    connect(messages_.get(), &QSocketNotifier::activated, this, &ShowFrames::Read);
    return receiver_->ShowEnd();
}

void ShowFrames::ShowStarted()
{
    if (receiver_)
        receiver_->ShowStarted();
}

void ShowFrames::Read()
{
    if (!receiver_->ReadMessages()) {
        // The show is gone or broke the channel: its last pictures stay.
        messages_.reset();
        if (onEnded)
            onEnded(receiver_->EndReason());
        return;
    }
    for (int output = 0; output < receiver_->Outputs(); ++output) {
        if (!receiver_->HasChange(output))
            continue;
        const wayland::FrameView frame = receiver_->Frame(output);
        QImage& picture = pictures_[output];
        QRegion changed;
        for (const wayland::PixelRect& damaged : receiver_->Damage(output)) {
            wayland::CopyFramePart(frame, reinterpret_cast<std::uint32_t*>(picture.bits()),
                                   static_cast<std::size_t>(picture.bytesPerLine()), picture.width(),
                                   picture.height(), damaged);
            // Only the part of each damage rectangle inside the picture is reported, so onChanged
            // never names pixels beyond the screen.
            changed += QRectOf(damaged.Intersected(picture.width(), picture.height()));
        }
        // Copied: the show may draw that frame again.
        receiver_->Presented(output);
        if (onChanged && !changed.isEmpty())
            onChanged(output, changed);
    }
}

void ShowFrames::Paint(std::size_t screen, QPainter& painter, const QRegion& local) const
{
    // Each rectangle of local is copied on its own, so only the asked-for parts are drawn.
    for (const QRect& r : local)
        painter.drawImage(r.topLeft(), pictures_[screen], r);
}

} // namespace vantro
