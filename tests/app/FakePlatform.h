#pragma once

#include "platform/Platform.h"

#include <string>
#include <vector>

namespace vantro {

// A platform that answers from its fields and writes what is asked of it
// into a shared trace, so that tests see the order of steps and calls.
class FakePlatform : public Platform
{
public:
    explicit FakePlatform(std::vector<std::string>& trace) : trace_(trace) {}

    std::string exePath = "/usr/lib/savers/Holiday.scr";
    WindowHandle foreground = 77;
    bool instanceFree = true;
    mutable int foregroundReads = 0;

    std::string ExecutablePath() const override { return exePath; }
    std::string TempFolder() const override { return "/tmp/fake/"; }
    std::string SystemFolder() const override { return "/usr/lib/fake/"; }
    bool AcquireSingleInstance(const std::string& name) override
    {
        trace_.push_back("guard " + name);
        return instanceFree;
    }
    WindowHandle ForegroundWindow() const override
    {
        ++foregroundReads;
        return foreground;
    }
    void SetForegroundWindow(WindowHandle window) override
    {
        trace_.push_back("foreground " + std::to_string(window));
    }
    void SetScreenSaverRunning(bool) override {}
    int ShowCursor(bool show) override { return show ? 1 : -1; }
    std::vector<Monitor> Monitors() const override { return {Monitor{Rect::FromSize(800, 600)}}; }
    std::uint32_t TickCount() const override { return 0; }

private:
    std::vector<std::string>& trace_;
};

} // namespace vantro
