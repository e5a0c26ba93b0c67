#include "presentation/music/MediaEndWatch.h"

namespace vantro {

namespace {

constexpr int kLookIntervalMs = 800;

} // namespace

MediaEndWatch::MediaEndWatch(std::function<MediaTrackState()> readState, std::function<void()> onEnd)
    : readState_(std::move(readState)), end_(std::move(onEnd))
{
    timer_.setInterval(kLookIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Look(); });
}

void MediaEndWatch::Start()
{
    end_.Cancel();
    timer_.start();
}

void MediaEndWatch::Stop()
{
    timer_.stop();
    end_.Cancel();
}

void MediaEndWatch::Look()
{
    if (!IsWatching())
        return;
    const MediaTrackState state = readState_();
    if (state.failed) {
        // As with a file that would not open, no end follows: the music stops here.
        timer_.stop();
        return;
    }
    if (state.mode == MediaPlayerMode::Stopped || state.position >= state.length - 1) {
        timer_.stop();
        end_.Post();
    }
}

} // namespace vantro
