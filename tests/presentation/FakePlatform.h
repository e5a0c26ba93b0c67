/*
 * A test Platform whose monitors are set at construction, whose paths, foreground window and tick
 * count are fixed, and whose single-instance check always succeeds. SetScreenSaverRunning and
 * ShowCursor each append a text line to calls, in call order, and change the public state tests
 * read back: saverRunning and cursorCounter. A Context function, when set, is evaluated at each
 * recorded call and its text appended, so a test can see what state the code under test was in at
 * that moment. Setting throwOnSaverRunning makes SetScreenSaverRunning fail after recording.
 */
#pragma once

#include "platform/Platform.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro::test {

// A platform with injectable monitors that records what the saver window asks
// of it, in order.
class FakePlatform : public Platform
{
public:
    // With no argument the fake has one 640x480 monitor at the origin.
    explicit FakePlatform(std::vector<Monitor> monitors = {{Rect{0, 0, 640, 480}}})
        : monitors_(std::move(monitors))
    {
    }

    // Each recorded call, e.g. "ShowCursor(1)", "SetScreenSaverRunning(0)",
    // followed by " " + Context() when a context is set.
    std::vector<std::string> calls;
    std::function<std::string()> Context;
    int cursorCounter = 0;
    bool saverRunning = false;
    bool throwOnSaverRunning = false;

    // Mirrors the display count that ShowCursor keeps: it starts at 0, so the cursor is visible,
    // and one hide takes it to -1, so it is hidden.
    bool CursorVisible() const { return cursorCounter >= 0; }

    std::string ExecutablePath() const override { return "/nowhere/saver"; }
    std::string TempFolder() const override { return "/nowhere/"; }
    std::string SystemFolder() const override { return "/nowhere/"; }
    bool AcquireSingleInstance(const std::string&) override { return true; }
    WindowHandle ForegroundWindow() const override { return 0; }
    void SetForegroundWindow(WindowHandle) override {}

    void SetScreenSaverRunning(bool running) override
    {
        Record("SetScreenSaverRunning(" + std::to_string(running) + ")");
        // The call is recorded before the throw, so a refused call still shows in calls while
        // saverRunning keeps its old value.
        if (throwOnSaverRunning)
            throw std::runtime_error("the desktop refused");
        saverRunning = running;
    }

    int ShowCursor(bool show) override
    {
        Record("ShowCursor(" + std::to_string(show) + ")");
        cursorCounter += show ? 1 : -1;
        // Returns the count after the change, e.g. one hide from the start returns -1.
        return cursorCounter;
    }

    std::vector<Monitor> Monitors() const override { return monitors_; }
    std::uint32_t TickCount() const override { return 0; }

private:
    void Record(std::string call)
    {
        // Context is called afresh for every recorded call, not once when it is set.
        if (Context) {
            call += ' ';
            call += Context();
        }
        calls.push_back(std::move(call));
    }

    std::vector<Monitor> monitors_;
};

} // namespace vantro::test
