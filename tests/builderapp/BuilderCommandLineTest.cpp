// The builder's command line: a saver to open, or text printed and the
// program ended before any window; and the program itself, run so.
#include "builderapp/BuilderCommandLine.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

namespace {

using vantro::BuilderCommandLine;
using vantro::ParseBuilderCommandLine;

TEST(BuilderCommandLine, OpensTheSaverNamedOrPrintsAndEnds)
{
    const struct
    {
        QStringList arguments;
        QString saver;
        // An empty optional means the program goes on to its window; the cases use 0 for help and
        // version and 2 for errors.
        std::optional<int> exitStatus;
        QString saidStart; // the text printed starts so
    } cases[] = {
        {{}, "", std::nullopt, ""},
        {{"/home/me/Holiday pictures.scr"}, "/home/me/Holiday pictures.scr", std::nullopt, ""},
        {{"--", "--help"}, "--help", std::nullopt, ""},
        {{"--help"}, "", 0, "Usage: vantroscreen-builder [options] [saver]\n"},
        {{"-h"}, "", 0, "Usage: vantroscreen-builder [options] [saver]\n"},
        {{"--version"}, "", 0, "vantroscreen-builder " VANTRO_VERSION "\n"},
        {{"--no-such-option"}, "", 2, "vantroscreen-builder: Unknown option 'no-such-option'."},
        {{"a.scr", "b.scr"}, "", 2, "vantroscreen-builder: "},
    };
    for (const auto& c : cases) {
        // The trace names the case by its arguments joined with spaces, so a failure shows which
        // row it came from.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Each case lists the arguments after the program path, the saver path expected, the exit
        // status expected and how the printed text starts.
        const BuilderCommandLine parsed =
            ParseBuilderCommandLine(QStringList{"/usr/bin/vantroscreen-builder"} + c.arguments);
        EXPECT_EQ(parsed.saverPath, c.saver);
        EXPECT_EQ(parsed.exitStatus, c.exitStatus);
        // An empty expected start means nothing may be printed; otherwise only the start is
        // compared, so longer help text still passes.
        if (c.saidStart.isEmpty())
            EXPECT_TRUE(parsed.output.isEmpty()) << parsed.output.toStdString();
        else
            EXPECT_TRUE(parsed.output.startsWith(c.saidStart)) << parsed.output.toStdString();
        // Any error is exactly one line ending in a newline, as with the two savers "a.scr b.scr".
        if (parsed.exitStatus == 2) {
            EXPECT_EQ(parsed.output.count('\n'), 1) << "one line";
            EXPECT_TRUE(parsed.output.endsWith('\n'));
        }
    }
}

// Run as a desktop or a terminal runs it: help, the version and errors end
// the program before any window shows (a window would keep it running),
// with a display or without any.
TEST(BuilderCommandLine, TheProgramPrintsAndEndsWithoutAWindow)
{
    QProcessEnvironment offscreen;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    // Empty values leave the program with no platform choice and neither an X11 nor a Wayland
    // display.
    QProcessEnvironment noDisplay;
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        noDisplay.insert(variable, "");
    const QString builder = vantro::test::BuildDir() + "/vantroscreen-builder";
    // The same three runs repeat in each environment; the trace shows "offscreen" or an empty
    // platform.
    for (const QProcessEnvironment& environment : {offscreen, noDisplay}) {
        SCOPED_TRACE(environment.value("QT_QPA_PLATFORM").toStdString());
        const vantro::test::ToolRun help = vantro::test::RunProgram(builder, {"--help"}, environment);
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_NE(help.out.find("Usage: vantroscreen-builder"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;

        const vantro::test::ToolRun version = vantro::test::RunProgram(builder, {"--version"}, environment);
        EXPECT_EQ(version.exitCode, 0) << version.err;
        EXPECT_EQ(version.out, "vantroscreen-builder " VANTRO_VERSION "\n");

        // An unknown option is reported on standard error alone, with status 2 and standard output
        // empty.
        const vantro::test::ToolRun wrong = vantro::test::RunProgram(builder, {"--frobnicate"}, environment);
        EXPECT_EQ(wrong.exitCode, 2);
        EXPECT_EQ(wrong.err, "vantroscreen-builder: Unknown option 'frobnicate'.\n");
        EXPECT_EQ(wrong.out, "");
    }
    // With no options the program goes for its window; without a display it ends with status 1 and
    // a line naming DISPLAY.
    const vantro::test::ToolRun window = vantro::test::RunProgram(builder, {}, noDisplay);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_EQ(window.err, "vantroscreen-builder: no display to show the window on: DISPLAY is not set\n");
}

} // namespace
