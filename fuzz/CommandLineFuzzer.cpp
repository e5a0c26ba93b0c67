// A command line as a desktop, a shortcut or another program may start the
// saver with: the saver's path, then the arguments, separated by NUL bytes.
// Whatever it holds, it gives one of the run modes, and only the modes that
// give the foreground window back later ask for it.
#include "FuzzCheck.h"

#include "app/CommandLine.h"
#include "support/FakePlatform.h"

#include <string>
#include <vector>

using namespace vantro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> parts;
    std::string_view text = fuzz::AsText(data, size);
    for (;;) {
        const std::size_t end = text.find('\0');
        parts.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    const std::string exePath = parts.front();
    const std::vector<std::string> arguments(parts.begin() + 1, parts.end());

    test::FakePlatform platform;
    platform.foreground = 77;
    const CommandLine line = ParseCommandLine(exePath, arguments, platform);

    fuzz::Require(line.runMode >= rmConfigure && line.runMode <= rmChangePassword, "a known run mode");
    fuzz::Require(line.saverKind <= 3, "a known saver kind");
    const bool givesBack = line.runMode == rmConfigureSwitch || line.runMode == rmFullScreen;
    fuzz::Require(platform.foregroundReads == (givesBack ? 1 : 0) &&
                      line.previousForegroundWindow == (givesBack ? 77u : 0u),
                  "the foreground window is asked for by the modes that give it back");
    fuzz::Require(line.parentWindow == 0 || line.runMode == rmPreview || line.runMode == rmChangePassword,
                  "only a preview or a password change has a parent window");
    return 0;
}
