#pragma once

#include <functional>
#include <string>

struct ext_session_lock_manager_v1;
struct ext_session_lock_v1;

namespace vantro::wayland {

// The session lock we asked the compositor for (ext-session-lock-v1). The
// session counts as locked only from the compositor's `locked` on: before it
// the compositor may still refuse (another locker holds the session), and a
// lock shown then would be a lie. Once locked, the compositor keeps the
// session locked until we unlock it, even if we crash or disconnect: that is
// why nothing but an accepted password may lead to Unlock(), and why the
// destructor never unlocks.
class SessionLock
{
public:
    enum class State {
        // Asked for; neither locked nor refused yet.
        Asked,
        Locked,
        // The compositor answered with `finished` instead of `locked`.
        Refused,
        // The compositor ended a lock it had granted (it unlocked by its own
        // means); we let go of the lock as it asks.
        Ended,
        // We unlocked it.
        Unlocked,
    };

    explicit SessionLock(ext_session_lock_manager_v1* manager);
    // Asked: withdraws the request (destroy). Locked: sends nothing, so the
    // session stays locked, as it must when whoever held the lock goes.
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    State Current() const { return state_; }
    bool IsLocked() const { return state_ == State::Locked; }
    // Asked or locked: lock surfaces are wanted on every output.
    bool IsHeld() const { return state_ == State::Asked || state_ == State::Locked; }
    // Why the lock was refused or ended, in one line; empty otherwise.
    const std::string& Error() const { return error_; }
    // Null once the lock is over.
    ext_session_lock_v1* Handle() const { return lock_; }

    // Unlocks the session (unlock_and_destroy). Call it only once the user's
    // password was accepted: the compositor unlocks for whoever asks. False,
    // sending nothing, unless locked.
    bool Unlock();

    // The compositor locked the session: every output shows our lock.
    std::function<void()> onLocked;
    // The lock was refused or ended by the compositor (Current() says which):
    // no lock may be shown as if it held.
    std::function<void()> onFinished;

    // Listener entry points; not for callers.
    void Locked();
    void Finished();

private:
    ext_session_lock_v1* lock_;
    State state_ = State::Asked;
    std::string error_;
};

} // namespace vantro::wayland
