#pragma once

#include <QObject>

#include <functional>

namespace vantro {

// The end of a track as a player reports it: raised from the event loop
// rather than from inside the player's own work, so the handler may free the
// player and this event with it. A stop or a new track before then takes
// the end back.
class TrackEndEvent : public QObject
{
public:
    explicit TrackEndEvent(std::function<void()> handler) : handler_(std::move(handler)) {}

    // Raises the end once control is back in the event loop.
    void Post();
    void Cancel() { pending_ = false; }

private:
    const std::function<void()> handler_;
    bool pending_ = false;
};

} // namespace vantro
