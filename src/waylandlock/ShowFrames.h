#pragma once

#include "framechannel/ChannelDescription.h"

#include <QImage>
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QRegion;

namespace vantro {

namespace framechannel {
class FrameReceiver;
} // namespace framechannel

// The keeper's copy of what the show's process drew, one picture per screen,
// taken from the frame channel as the show hands frames over. A show that
// ends leaves its last pictures; the next one gets a fresh channel on the same
// frames.
class ShowFrames : public QObject
{
    Q_OBJECT

public:
    explicit ShowFrames(const std::vector<QSize>& screens);
    ~ShowFrames() override;

    // The channel for the next show: its end as the show is to be told of
    // it. Nothing, with the reason, when it cannot be had.
    std::optional<framechannel::ChannelDescription> OpenForShow(std::string& error);
    // The show was started with its end (ours of it is let go).
    void ShowStarted();

    // Paints what the show drew on the screen's local area; black where it
    // has drawn nothing yet.
    void Paint(std::size_t screen, QPainter& painter, const QRegion& local) const;

    // The show changed a screen in local.
    std::function<void(std::size_t screen, const QRegion& local)> onChanged;
    // The channel ended: the show went, or broke it (why, in one line). A
    // show that broke it must go before the next one gets the frames.
    std::function<void(const std::string& reason)> onEnded;

private:
    void Read();

    std::vector<QSize> sizes_;
    std::vector<QImage> pictures_;
    std::unique_ptr<framechannel::FrameReceiver> receiver_;
    std::unique_ptr<QSocketNotifier> messages_;
};

} // namespace vantro
