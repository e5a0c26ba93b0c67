/*
 * Turns a saver's path and arguments into a run mode, a parent window, a saver kind and, for some
 * modes, the foreground window. ParseSwitches does the work without touching the display.
 * ParseCommandLine adds the foreground window only for configure and full screen.
 * InformationRequested is kept apart so that --help and --version never reach the switch grammar.
 */
#include "app/CommandLine.h"

#include "package/AsciiCase.h"
#include "package/IniDocument.h"

namespace vantro {

std::uint8_t SaverKindOf(const std::string& exePath)
{
    // The checks run in order, so a path holding two words gives the earlier one:
    // "/home/u/Video/flash.scr" gives 1.
    const std::string path = AsciiLower(exePath);
    if (path.find("flash") != std::string::npos)
        return 1;
    if (path.find("video") != std::string::npos)
        return 2;
    if (path.find("web") != std::string::npos)
        return 3;
    return 0;
}

WindowHandle ParseWindowHandle(const std::string& text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        WindowHandle value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const char c = AsciiLower(text[i]);
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            value = value * 16 + static_cast<WindowHandle>(digit);
            // The value is checked after each digit: "0x1g" gives 0 at the g, and "0x100000000"
            // gives 0 once it passes 32 bits.
            if (digit < 0 || value > 0xFFFFFFFFu)
                return 0;
        }
        return value;
    }
    // A negative number keeps its 32-bit pattern, as a window handle made
    // from a signed integer does.
    const auto value = ParseDecimalInteger(text);
    // For example, "-1" gives 0xFFFFFFFF.
    return value ? static_cast<std::uint32_t>(*value) : 0;
}

std::string InformationRequested(const std::vector<std::string>& arguments, const std::string& programName)
{
    if (arguments.empty())
        return {};
    // Only the first argument counts, and it must match exactly: "--Version" or a later
    // "--version" is not a request.
    if (arguments.front() == "--version")
        return "Vantroscreen " VANTRO_VERSION "\n";
    if (arguments.front() != "--help")
        return {};
    return "Usage: " + programName +
           " [SWITCH [WINDOW]]\n"
           "\n"
           "A picture screen saver. A saver is this engine with pictures, music and settings\n"
           "packed onto its end (vantro-tool pack or make builds one); the engine alone shows\n"
           "a black screen.\n"
           "\n"
           "  /s           run full screen (any letter but a, c and p does)\n"
           "  /c           show the settings dialog (also with no switch at all)\n"
           "  /p WINDOW    draw the preview inside that X window (decimal or 0x... id)\n"
           "  /a WINDOW    change the screen-saver password, over that window\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "\n"
           "The switch may start with /, - or any character. More in the README that comes\n"
           "with Vantroscreen, and in xscreensaver's settings when the saver is installed with\n"
           "vantro-tool install.\n";
}

CommandLine ParseSwitches(const std::string& exePath, const std::vector<std::string>& arguments)
{
    CommandLine result;
    result.saverKind = SaverKindOf(exePath);
    // The letter follows the first character, whatever that is ("/", "-" or
    // anything else). A first argument of one character (or none) has no
    // letter: it is taken as no switch at all, so it opens the settings
    // dialog as a bare start does, rather than taking over the screen on a
    // malformed command line.
    if (arguments.empty() || arguments.front().size() < 2)
        return result;
    const bool hasSecond = arguments.size() >= 2;
    // The letter's case is ignored: "-P 0x1a" gives a preview with parent window 26.
    switch (AsciiUpper(arguments.front()[1])) {
    case 'A':
        // Without a window argument, "/a" and "/p" keep the default rmConfigure and open the
        // settings dialog.
        if (hasSecond) {
            result.runMode = rmChangePassword;
            result.parentWindow = ParseWindowHandle(arguments[1]);
        }
        break;
    case 'C':
        result.runMode = rmConfigureSwitch;
        break;
    case 'P':
        if (hasSecond) {
            result.runMode = rmPreview;
            result.parentWindow = ParseWindowHandle(arguments[1]);
        }
        break;
    // Any other letter, such as "/s" or "/x", takes the full screen.
    default:
        result.runMode = rmFullScreen;
        break;
    }
    return result;
}

CommandLine ParseCommandLine(const std::string& exePath, const std::vector<std::string>& arguments,
                             const Platform& platform)
{
    CommandLine result = ParseSwitches(exePath, arguments);
    if (result.runMode == rmConfigureSwitch || result.runMode == rmFullScreen)
        result.previousForegroundWindow = platform.ForegroundWindow();
    return result;
}

} // namespace vantro
