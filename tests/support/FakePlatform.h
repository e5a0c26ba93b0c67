#pragma once

#include "platform/Platform.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro::test {

// A platform that answers from its public fields and records, in order, the
// calls that change something ("AcquireSingleInstance(name)",
// "SetForegroundWindow(77)", "ShowCursor(0)", "SetScreenSaverRunning(1)").
// Calls go to `calls`, or to a trace shared with other fakes when one is given,
// so that a test sees one sequence of everything that happened.
class FakePlatform : public Platform
{
public:
    explicit FakePlatform(std::vector<std::string>* sharedTrace = nullptr) : trace_(sharedTrace ? *sharedTrace : calls)
    {
    }
    explicit FakePlatform(std::vector<Monitor> monitorList) : FakePlatform() { monitors = std::move(monitorList); }
    // The trace reference must not outlive its owner: no copies.
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    std::string executablePath = "/nowhere/saver";
    std::string tempFolder = "/nowhere/";
    std::string systemFolder = "/nowhere/";
    WindowHandle foreground = 0;
    bool instanceFree = true;
    std::vector<Monitor> monitors = {Monitor{Rect{0, 0, 640, 480}}};
    bool throwOnSaverRunning = false;
    // The native windows that exist, by id.
    std::map<WindowHandle, Rect> windows;

    std::vector<std::string> calls;
    // When set, its text is added to every recorded call (e.g. window state).
    std::function<std::string()> Context;
    mutable int foregroundReads = 0;
    int cursorCounter = 0;
    bool saverRunning = false;

    bool CursorVisible() const { return cursorCounter >= 0; }

    std::string ExecutablePath() const override { return executablePath; }
    std::string TempFolder() const override { return tempFolder; }
    std::string SystemFolder() const override { return systemFolder; }
    bool AcquireSingleInstance(const std::string& name) override
    {
        Record("AcquireSingleInstance(" + name + ")");
        return instanceFree;
    }
    WindowHandle ForegroundWindow() const override
    {
        ++foregroundReads;
        return foreground;
    }
    void SetForegroundWindow(WindowHandle window) override
    {
        Record("SetForegroundWindow(" + std::to_string(window) + ")");
    }
    void SetScreenSaverRunning(bool running) override
    {
        Record("SetScreenSaverRunning(" + std::to_string(running) + ")");
        if (throwOnSaverRunning)
            throw std::runtime_error("the desktop refused");
        saverRunning = running;
    }
    int ShowCursor(bool show) override
    {
        Record("ShowCursor(" + std::to_string(show) + ")");
        cursorCounter += show ? 1 : -1;
        return cursorCounter;
    }
    std::vector<Monitor> Monitors() const override { return monitors; }
    std::uint32_t TickCount() const override { return 0; }
    std::optional<Rect> WindowRect(WindowHandle window) const override
    {
        const auto found = windows.find(window);
        return found == windows.end() ? std::nullopt : std::optional<Rect>(found->second);
    }

private:
    void Record(std::string call)
    {
        if (Context)
            call += ' ' + Context();
        trace_.push_back(std::move(call));
    }

    std::vector<std::string>& trace_;
};

} // namespace vantro::test
