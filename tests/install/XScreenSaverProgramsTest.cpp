// Editing xscreensaver's programs list: an entry in xscreensaver's own
// layout, found as xscreensaver reads the list, and taken out leaving the
// file as it was.
#include "install/XScreenSaverPrograms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vantro::XScreenSaverPrograms;

// The program path every edit case adds, finds and removes.
const std::string kProgram = "/s/Show.scr";
// The entry as xscreensaver writes one: the name right-aligned before column
// 32, the command from there, "\n\" past column 72.
const std::string kEntry = "\t\t\t\"Show\" \t/s/Show.scr --root\t\t\t    \\n";
// The key's line as xscreensaver lays it out, ending in a backslash that continues the list onto
// the next line.
const std::string kKey = "programs:\t\t\t\t\t\t\t\t      \\";

// "@" stands for the added entry's line, "\n\" included.
std::string Expand(std::string text)
{
    // Each "@" becomes kEntry plus a backslash, so the entry's "\n" is followed by the line
    // continuation; the search resumes past the inserted text, which holds no "@".
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1))
        text.replace(at, 1, kEntry + "\\");
    return text;
}

// One settings file before the edit, and what Add must make of it.
struct EditCase
{
    const char* what;
    std::string before;
    std::string after; // with "@"
};

class ProgramsEdit : public testing::TestWithParam<EditCase>
{
};

// Covers the whole round trip: add, compare the text, find the entry on a fresh parse, remove it,
// get the original bytes back, and fail a second removal.
TEST_P(ProgramsEdit, AddsTheEntryWhereXScreenSaverReadsItAndRemovingItGivesBackTheFile)
{
    const EditCase& c = GetParam();
    SCOPED_TRACE(c.what);
    XScreenSaverPrograms programs(c.before);
    EXPECT_FALSE(programs.Contains(kProgram));
    programs.Add("Show", kProgram);
    EXPECT_EQ(programs.Text(), Expand(c.after));
    // A new parser is built from the text, so the check does not rest on state left by Add.
    EXPECT_TRUE(XScreenSaverPrograms(programs.Text()).Contains(kProgram));

    XScreenSaverPrograms installed(programs.Text());
    EXPECT_TRUE(installed.Remove(kProgram));
    EXPECT_EQ(installed.Text(), c.before);
    // Remove returns false once the program is no longer listed.
    EXPECT_FALSE(installed.Remove(kProgram));
}

// A file as xscreensaver writes it: comments, other keys, a "- GL:" entry, a named entry, and a
// blank line ending the list before the next key.
const std::string kOwnLayout = "# XScreenSaver Preferences File\n"
                               "# my own note\n"
                               "mode:\t\tone\n"
                               "selected:\t1\n\n" +
                               kKey +
                               "\n"
                               "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                               "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                               "\t    \"Holiday pictures\" \t/home/me/Holiday.scr --root\t    \\n\\\n"
                               "\n"
                               "pointerHysteresis:  10\n";

// Where a list exists the entry goes inside it; otherwise a blank line, the key, the entry and a
// blank line are appended.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramsEdit,
    testing::Values(
        EditCase{"the file install begins", XScreenSaverPrograms::NewFileText(),
                 XScreenSaverPrograms::NewFileText() + "\n" + kKey + "\n@\n\n"},
        EditCase{"no list", "mode: one\nselected: 0\n", "mode: one\nselected: 0\n\n" + kKey + "\n@\n\n"},
        EditCase{"no list, no line break at the end", "lock: False", "lock: False\n" + kKey + "\n@\n\n"},
        EditCase{"empty file", "", "\n" + kKey + "\n@\n\n"},
        EditCase{"xscreensaver's own layout, with comments", kOwnLayout,
                 kOwnLayout.substr(0, kOwnLayout.find("\n\npointer") + 1) + "@\n\npointerHysteresis:  10\n"},
        EditCase{"the last line holds an entry", "programs: \\\n  a -root \\n\\\n  b -root \\n\nlock: x\n",
                 "programs: \\\n  a -root \\n\\\n@\n  b -root \\n\nlock: x\n"},
        EditCase{"the whole list on the key's line", "programs: /x/a.scr -root \\n\nlock: x\n",
                 "programs: /x/a.scr -root \\n\\\n" + kEntry + "\nlock: x\n"},
        EditCase{"one entry without \\n, no line break at the end", "programs: /x/a.scr -root",
                 "programs: /x/a.scr -root \\n\\\n" + kEntry.substr(0, kEntry.find("\t\t\t    "))},
        EditCase{"an empty list", "programs:\nlock: x\n", "programs:\\\n" + kEntry + "\nlock: x\n"},
        EditCase{"a comment that looks like the list", "#programs: \\\nlock: x\n",
                 "#programs: \\\nlock: x\n\n" + kKey + "\n@\n\n"},
        EditCase{"the later of two lists", "programs: a \\n\\\n\nprograms: b \\n\\\n\n",
                 "programs: a \\n\\\n\nprograms: b \\n\\\n@\n\n"}),
    [](const testing::TestParamInfo<EditCase>& testCase) { return "Case" + std::to_string(testCase.index); });

TEST(Programs, NamesAndPathsWithSpacesAndQuotesKeepTheirMeaning)
{
    XScreenSaverPrograms programs("");
    const std::string path = "/home/a b/savers/It's my \"show\".scr";
    programs.Add("It's my show", path);
    const std::string text = programs.Text();
    // The path goes in single quotes; its apostrophe becomes '"'"' and its double quotes stay as
    // they are inside the single quotes.
    EXPECT_NE(text.find("\"It's my show\" \t'/home/a b/savers/It'\"'\"'s my \"show\".scr' --root"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\\'"), std::string::npos) << "no backslash: xscreensaver reads those first";
    XScreenSaverPrograms reread(text);
    EXPECT_TRUE(reread.Contains(path));
    // The blank inside the quoted path does not split it into a program "/home/a".
    EXPECT_FALSE(reread.Contains("/home/a"));
    EXPECT_TRUE(reread.Remove(path));
    // Removing the only entry from a list that Add created gives back the empty file.
    EXPECT_EQ(reread.Text(), "");
}

TEST(Programs, FindsEntriesAsXScreenSaverReadsThem)
{
    // A "- GL:" prefix, a single-quoted path, a quoted label before a program, two entries on one
    // line, a double-quoted path with an escaped quote, then a blank line ending the list.
    const XScreenSaverPrograms programs("programs: \\\n"
                                        "- GL: \"Off\" '/a b/off.scr' --root \\n\\\n"
                                        "  \"/not/a/program\" /x/named.scr \\n  /x/second.scr -root \\n\\\n"
                                        "  \"q\" \"/x/dq\\\"uote.scr\" \\n\\\n"
                                        "\n"
                                        "  /x/after-the-list.scr \\n\n");
    for (const char* path : {"/a b/off.scr", "/x/named.scr", "/x/second.scr", "/x/dq\"uote.scr"})
        EXPECT_TRUE(programs.Contains(path)) << path;
    // A label is not a program, nor is anything after the blank line that ends the list, nor the
    // prefix or the label's text.
    for (const char* path : {"/not/a/program", "/x/after-the-list.scr", "GL:", "Off"})
        EXPECT_FALSE(programs.Contains(path)) << path;
}

// xscreensaver-settings writes the whole list again in its own layout, a long
// entry wrapped over lines: the entry still goes, and nothing else.
TEST(Programs, RemovesAnEntryXScreenSaverWroteAgain)
{
    const std::string head = kKey + "\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n";
    // One entry spread over three lines by backslash continuations: the label, the long path, and
    // the argument with "\n".
    const std::string wrapped = " \"Long name with a very long path\"\t\t\t\t\t      \\\n"
                                "\t\t\t\t  /tmp/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/c.scr   \\\n"
                                "\t\t\t\t  --root\t\t\t\t    \\n\\\n";
    const std::string tail = "\t\t\t\tpyro --root\t\t\t\t    \\n\\\n\nlock: False\n";
    XScreenSaverPrograms programs(head + wrapped + tail);
    EXPECT_TRUE(programs.Remove("/tmp/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/c.scr"));
    // All three lines go, and the entries before and after stay byte for byte.
    EXPECT_EQ(programs.Text(), head + tail);
}

TEST(Programs, LeavesAnEntryThatSharesItsLineWithAnother)
{
    // Two entries share one line, separated only by "\n".
    const std::string text = "programs: \\\n  /x/a.scr -root \\n  /s/Show.scr -root \\n\\\n\n";
    XScreenSaverPrograms programs(text);
    EXPECT_TRUE(programs.Contains(kProgram));
    // The entry is found, but Remove declines and returns false because it cannot take out that
    // line without losing the other entry.
    EXPECT_FALSE(programs.Remove(kProgram));
    EXPECT_EQ(programs.Text(), text);
}

} // namespace
