#pragma once

#include "package/RunContext.h"
#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantro {

// What the command line decides; start-up stores it as the process's
// start-up state.
struct CommandLine
{
    std::int32_t runMode = rmConfigure;
    WindowHandle parentWindow = 0;
    WindowHandle previousForegroundWindow = 0;
    std::uint8_t saverKind = 0;

    friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// 1 flash, 2 video, 3 web, 0 picture saver: the first of those words that the
// lower-cased full path of the saver file contains, folders included.
std::uint8_t SaverKindOf(const std::string& exePath);

// A window id given on the command line: signed decimal, in the 32-bit range
// of a window handle, or hexadecimal with "0x" as xwininfo prints it; 0 when
// it does not convert.
WindowHandle ParseWindowHandle(const std::string& text);

// What `--help` or `--version` (the first argument, exactly) asks to be
// printed instead of a run; empty for every other command line, so that the
// screen-saver switches keep their grammar. programName is how the usage
// names the program.
std::string InformationRequested(const std::vector<std::string>& arguments, const std::string& programName);

// The switches alone, without asking the display anything (no foreground
// window).
CommandLine ParseSwitches(const std::string& exePath, const std::vector<std::string>& arguments);

// arguments are those after the program itself. The foreground window is
// asked for only by the switches that give it back later (configure and full
// screen).
CommandLine ParseCommandLine(const std::string& exePath, const std::vector<std::string>& arguments,
                             const Platform& platform);

} // namespace vantro
