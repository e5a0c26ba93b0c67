// The engine alone as xscreensaver runs it: the folder named in xscreensaver's
// settings, and the choices of its settings page on the command line.
#include "app/PictureFolderSaver.h"
#include "package/RunContext.h"

#include <gtest/gtest.h>

namespace {

using namespace vantro;

// ParseFolderSaverOptions takes flag and value pairs. By these cases, in-order maps to order 0,
// shuffle to 1 and random to 2. A value that is out of range, misspelt, not a number or missing
// after its flag leaves that field at its default. Unknown flags such as -root are passed over,
// with their following value, and later flags are still read.
TEST(PictureFolderSaver, ReadsTheChoicesOfXScreenSaversPageAndPassesOverAnythingElse)
{
    struct Case
    {
        std::vector<std::string> arguments;
        // The fields run interval, speed, order, captions, so {7, 1, 0, "date"} is interval 7,
        // speed 1, in-order and date captions. {} keeps every default, and {} inside a case keeps
        // that one field's default.
        FolderSaverOptions options;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{"--interval", "7", "--speed", "1", "--order", "in-order", "--captions", "date"}, {7, 1, 0, "date"}},
        {{"--order", "random", "--captions", "name"}, {{}, {}, 2, "name"}},
        {{"--order", "shuffle"}, {{}, {}, 1, {}}},
        // Out of range, misspelt or cut short: the default stays.
        {{"--interval", "0", "--speed", "9", "--order", "sorted", "--captions", "names"}, {}},
        {{"--interval", "abc", "--speed"}, {}},
        {{"-root", "--unknown", "3", "--interval", "12"}, {12, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        const FolderSaverOptions options = ParseFolderSaverOptions(c.arguments);
        // The arguments joined by spaces label each failed expectation with the command line that
        // produced it.
        std::string line;
        for (const std::string& argument : c.arguments)
            line += argument + ' ';
        EXPECT_EQ(options.interval, c.options.interval) << line;
        EXPECT_EQ(options.speed, c.options.speed) << line;
        EXPECT_EQ(options.order, c.options.order) << line;
        EXPECT_EQ(options.captions, c.options.captions) << line;
    }
}

TEST(PictureFolderSaver, FindsTheImageDirectoryInXScreenSaversSettings)
{
    // The key may be indented. The value loses surrounding tabs, spaces and the trailing carriage
    // return, and other lines are ignored. A home-relative path is returned unexpanded.
    EXPECT_EQ(ImageDirectoryOf("mode:\t\trandom\nimageDirectory:\t/home/ann/Photos\t \r\nlock:\tFalse\n"),
              "/home/ann/Photos");
    EXPECT_EQ(ImageDirectoryOf("  imageDirectory:  ~/Pictures\n"), "~/Pictures");
    // With no imageDirectory line, or no text at all, the result is an empty string.
    EXPECT_EQ(ImageDirectoryOf("mode: random\n"), "");
    EXPECT_EQ(ImageDirectoryOf(""), "");
}

TEST(PictureFolderSaver, MakesTheRunAShowOfTheFolderWithTheChoices)
{
    RunContext context;
    // A folder without a trailing slash gains one. The captions choice lands in the Live section
    // of the settings file, and asking for captions moves Position off 0 so that they show.
    ShowPictureFolder(context, "/home/ann/Photos", {9, 2, 0, "date"});
    EXPECT_EQ(context.settings.Pictures, (std::vector<std::string>{"/home/ann/Photos/"}));
    EXPECT_EQ(context.settings.ImageInterval, 9);
    EXPECT_EQ(context.settings.EffectSpeed2, 2);
    EXPECT_EQ(context.settings.ImageSequence, 0);
    EXPECT_NE(context.settings.Position, 0) << "captions asked for are shown";
    EXPECT_EQ(context.settingsFile.ReadString("Live", "Captions", ""), "date");

    // An empty options record leaves interval, sequence and position at SettingsRecord's defaults,
    // and a path already ending in a slash is kept as it is.
    RunContext plain;
    const SettingsRecord defaults;
    ShowPictureFolder(plain, "~/Pictures/", {});
    EXPECT_EQ(plain.settings.Pictures, (std::vector<std::string>{"~/Pictures/"}));
    EXPECT_EQ(plain.settings.ImageInterval, defaults.ImageInterval);
    EXPECT_EQ(plain.settings.ImageSequence, defaults.ImageSequence);
    EXPECT_EQ(plain.settings.Position, defaults.Position);
}

} // namespace
