#include "app/CommandLine.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

constexpr const char* kPlainSaver = "/usr/lib/savers/Holiday.scr";
constexpr WindowHandle kForeground = 77;

struct Case
{
    const char* exePath;
    std::vector<std::string> arguments;
    CommandLine expected; // runMode, parentWindow, previousForegroundWindow, saverKind
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.exePath;
    for (const std::string& argument : c.arguments)
        *os << " [" << argument << "]";
}

class CommandLineGrammar : public testing::TestWithParam<Case>
{
};

TEST_P(CommandLineGrammar, RunModeWindowsAndSaverKind)
{
    const Case& c = GetParam();
    test::FakePlatform platform;
    platform.foreground = kForeground;
    EXPECT_EQ(ParseCommandLine(c.exePath, c.arguments, platform), c.expected);
    // The foreground window is asked for only when it is kept.
    EXPECT_EQ(platform.foregroundReads, c.expected.previousForegroundWindow != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineGrammar,
                         testing::Values(
                             // No argument at all: settings dialog.
                             Case{kPlainSaver, {}, {rmConfigure, 0, 0, 0}},
                             // Any letter but A, C and P after any first character: full screen.
                             Case{kPlainSaver, {"/s"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"-s"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"/S"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"xs"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"/q"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"/1"}, {rmFullScreen, 0, kForeground, 0}},
                             Case{kPlainSaver, {"/s", "1234"}, {rmFullScreen, 0, kForeground, 0}},
                             // Configure: anything after the letter is ignored.
                             Case{kPlainSaver, {"/c"}, {rmConfigureSwitch, 0, kForeground, 0}},
                             Case{kPlainSaver, {"/c:1234"}, {rmConfigureSwitch, 0, kForeground, 0}},
                             Case{kPlainSaver, {"-C", "1234"}, {rmConfigureSwitch, 0, kForeground, 0}},
                             // Preview and password change need the window as a second argument.
                             Case{kPlainSaver, {"/p", "1234"}, {rmPreview, 1234, 0, 0}},
                             Case{kPlainSaver, {"/P:5", "1234"}, {rmPreview, 1234, 0, 0}},
                             Case{kPlainSaver, {"/p"}, {rmConfigure, 0, 0, 0}},
                             Case{kPlainSaver, {"/p", "abc"}, {rmPreview, 0, 0, 0}},
                             Case{kPlainSaver, {"/a", "1234"}, {rmChangePassword, 1234, 0, 0}},
                             Case{kPlainSaver, {"/a", "abc"}, {rmChangePassword, 0, 0, 0}},
                             Case{kPlainSaver, {"/a", "12x"}, {rmChangePassword, 0, 0, 0}},
                             Case{kPlainSaver, {"/a"}, {rmConfigure, 0, 0, 0}},
                             // Window ids: signed decimal in 32 bits; a negative one keeps its
                             // 32-bit pattern, one out of range does not convert.
                             Case{kPlainSaver, {"/p", "+42"}, {rmPreview, 42, 0, 0}},
                             Case{kPlainSaver, {"/p", "-1"}, {rmPreview, 0xFFFFFFFFu, 0, 0}},
                             Case{kPlainSaver, {"/p", "2147483647"}, {rmPreview, 2147483647u, 0, 0}},
                             Case{kPlainSaver, {"/p", "2147483648"}, {rmPreview, 0, 0, 0}},
                             Case{kPlainSaver, {"/p", ""}, {rmPreview, 0, 0, 0}},
                             // Or hexadecimal as xwininfo prints them, in 32 bits.
                             Case{kPlainSaver, {"/p", "0x2a00007"}, {rmPreview, 0x2a00007u, 0, 0}},
                             Case{kPlainSaver, {"/a", "0X2A00007"}, {rmChangePassword, 0x2a00007u, 0, 0}},
                             Case{kPlainSaver, {"/p", "0xffffffff"}, {rmPreview, 0xFFFFFFFFu, 0, 0}},
                             Case{kPlainSaver, {"/p", "0x100000000"}, {rmPreview, 0, 0, 0}},
                             Case{kPlainSaver, {"/p", "0x2g"}, {rmPreview, 0, 0, 0}},
                             Case{kPlainSaver, {"/p", "0x"}, {rmPreview, 0, 0, 0}},
                             // The screen-saver switches keep their grammar: a dash
                             // word that is not --help or --version runs full screen.
                             Case{kPlainSaver, {"--helpme"}, {rmFullScreen, 0, kForeground, 0}},
                             // A first argument too short to hold a letter is no switch at all.
                             Case{kPlainSaver, {"/"}, {rmConfigure, 0, 0, 0}},
                             Case{kPlainSaver, {"s"}, {rmConfigure, 0, 0, 0}},
                             Case{kPlainSaver, {""}, {rmConfigure, 0, 0, 0}},
                             Case{kPlainSaver, {"/", "1234"}, {rmConfigure, 0, 0, 0}},
                             // The saver kind: the whole lower-cased path, folders included;
                             // flash before video before web.
                             Case{"C:/Savers/My Web Pictures.scr", {"/p", "9"}, {rmPreview, 9, 0, 3}},
                             Case{"/home/ann/Web/holiday.scr", {}, {rmConfigure, 0, 0, 3}},
                             Case{"/home/ann/web-video.scr", {}, {rmConfigure, 0, 0, 2}},
                             Case{"/home/ann/VIDEO/Web.scr", {"/s"}, {rmFullScreen, 0, kForeground, 2}},
                             Case{"/opt/Flash/web video.scr", {}, {rmConfigure, 0, 0, 1}},
                             Case{"/opt/Flashy/pictures.scr", {}, {rmConfigure, 0, 0, 1}},
                             Case{"/opt/we/b.scr", {}, {rmConfigure, 0, 0, 0}}));

} // namespace
} // namespace vantro
