#include "wayland/SessionLock.h"

#include "ext-session-lock-v1-client-protocol.h"

#include <wayland-client.h>

namespace vantro::wayland {
namespace {

SessionLock* Of(void* data)
{
    return static_cast<SessionLock*>(data);
}

const ext_session_lock_v1_listener kLockListener = {
    .locked = [](void* data, ext_session_lock_v1*) { Of(data)->Locked(); },
    .finished = [](void* data, ext_session_lock_v1*) { Of(data)->Finished(); },
};

} // namespace

SessionLock::SessionLock(ext_session_lock_manager_v1* manager)
    : lock_(ext_session_lock_manager_v1_lock(manager))
{
    ext_session_lock_v1_add_listener(lock_, &kLockListener, this);
}

SessionLock::~SessionLock()
{
    if (!lock_)
        return;
    if (state_ == State::Locked) {
        // Forgotten here only; the compositor hears nothing and stays locked.
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(lock_));
        return;
    }
    // Not locked yet, so withdrawing is allowed. Should `locked` already be on
    // its way, the compositor takes this as an error and still keeps the
    // session locked: the safe side.
    ext_session_lock_v1_destroy(lock_);
}

bool SessionLock::Unlock()
{
    if (state_ != State::Locked)
        return false;
    ext_session_lock_v1_unlock_and_destroy(lock_);
    lock_ = nullptr;
    state_ = State::Unlocked;
    return true;
}

void SessionLock::Locked()
{
    if (state_ != State::Asked)
        return;
    state_ = State::Locked;
    if (onLocked)
        onLocked();
}

void SessionLock::Finished()
{
    if (!lock_)
        return;
    if (state_ == State::Locked) {
        // The compositor unlocked by its own means and asks us to let go; the
        // session is no longer ours to keep locked.
        ext_session_lock_v1_unlock_and_destroy(lock_);
        state_ = State::Ended;
        error_ = "the compositor ended the session lock";
    } else {
        ext_session_lock_v1_destroy(lock_);
        state_ = State::Refused;
        error_ = "the compositor refused to lock the session (another locker may hold it)";
    }
    lock_ = nullptr;
    if (onFinished)
        onFinished();
}

} // namespace vantro::wayland
