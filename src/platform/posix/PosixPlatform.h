#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantro {

// The engine's services on Linux: folders and the single-instance lock through
// POSIX calls, the active window through the X server (xcb), the desktop's own
// screen saver through the session D-Bus, cursor and monitors through Qt.
class PosixPlatform : public Platform
{
public:
    // Loads its modules from the installed module folder.
    PosixPlatform();
    // Loads its modules from that folder.
    explicit PosixPlatform(std::string moduleFolder);
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;
    // Closing the lock file gives the single-instance lock back.
    ~PosixPlatform() override;

    std::string ExecutablePath() const override;
    std::string TempFolder() const override;
    std::string SystemFolder() const override;

    bool AcquireSingleInstance(const std::string& name) override;

    WindowHandle ForegroundWindow() const override;
    void SetForegroundWindow(WindowHandle window) override;

    void SetScreenSaverRunning(bool running) override;

    int ShowCursor(bool show) override;

    std::vector<Monitor> Monitors() const override;

    std::uint32_t TickCount() const override;

    std::optional<Rect> WindowRect(WindowHandle window) const override;

private:
    std::string moduleFolder_;
    int lockFile_ = -1;
    std::optional<std::uint32_t> inhibitCookie_;
    int cursorCount_ = 0;
};

} // namespace vantro
