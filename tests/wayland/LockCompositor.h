#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantro::wayland {

// An output the test compositor offers.
struct TestOutput
{
    std::string name;
    int width = 0;
    int height = 0;
    int scale = 1;
};

// What a locker did to one lock surface.
struct LockSurfaceRecord
{
    std::string output;
    // The latest configure sent, in surface coordinates.
    int configuredWidth = 0;
    int configuredHeight = 0;
    int configures = 0;
    // Acks that named the latest configure's serial.
    int acks = 0;
    bool committedBeforeFirstAck = false;
    // Buffers committed whose size was not the acked configure's times the
    // buffer scale.
    int mismatchedBuffers = 0;
    // The latest buffer committed, in pixels; 0x0 before one.
    int bufferWidth = 0;
    int bufferHeight = 0;
    bool destroyed = false;
};

// What became of the session lock.
struct LockRecord
{
    // `locked` was sent and the session was not unlocked since.
    bool locked = false;
    // `finished` was sent instead of `locked`.
    bool refused = false;
    // `finished` was sent after `locked`: the compositor unlocked by itself.
    bool ended = false;
    bool unlockAndDestroy = false;
    // The client sent `destroy` for the lock (an error once locked).
    bool withdrawn = false;
    // The client's connection closed.
    bool clientGone = false;
    std::vector<LockSurfaceRecord> surfaces;
};

// A compositor just big enough for a session locker: surfaces, shared-memory
// buffers, outputs and ext-session-lock, no shell and no seat. It runs on a
// thread of its own, listening in a private folder, locks the session once
// every output shows a buffer of its lock surface (as a real one waits for a
// frame of the lock), never unlocks without unlock_and_destroy, and records
// what the locker did.
class LockCompositor
{
public:
    explicit LockCompositor(const std::vector<TestOutput>& outputs);
    ~LockCompositor();
    LockCompositor(const LockCompositor&) = delete;
    LockCompositor& operator=(const LockCompositor&) = delete;

    // Where a client connects: an absolute socket path. Empty when the
    // compositor could not start (Error() says why).
    const std::string& Socket() const { return socket_; }
    const std::string& Error() const { return error_; }

    // Locks asked for from now on are answered with `finished`, as when
    // another locker holds the session.
    void RefuseLocks();
    // Unlocks the session by the compositor's own means, telling the locker
    // with `finished`.
    void EndLock();
    void AddOutput(const TestOutput& output);
    // A new mode for the named output: its lock surface is configured anew.
    void ChangeMode(const std::string& output, int width, int height);
    LockRecord Record();
    // The record once the compositor has handled all a client sent, or its
    // hangup, before the call.
    LockRecord Settled();

    struct Server;

private:
    // Runs the task on the compositor's thread and waits for it.
    void OnServer(const std::function<void(Server&)>& task);
    void RunTasks();
    void Run();

    std::unique_ptr<Server> server_;
    std::string folder_;
    std::string socket_;
    std::string error_;
    int wakeFd_ = -1;
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<std::function<void(Server&)>> tasks_;
    std::size_t tasksRun_ = 0;
    std::size_t tasksAsked_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace vantro::wayland
