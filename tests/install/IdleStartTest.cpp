/*
 * Checks that SwayIdleLine builds a sway "exec swayidle timeout 600" line whose saver command
 * survives two rounds of sh word splitting. sway's sh must hand swayidle one word. swayidle's sh
 * must then run the saver path as a single word followed by /s, even when the path holds spaces,
 * quotes, dollar signs or backticks.
 */
#include "install/IdleStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vantro {
namespace {

// What sh makes of a command line: its words, one per line.
std::string WordsOf(const std::string& command)
{
    // WordsOf passes the command through printf, which prints each word sh produced on its own
    // line. The whole script is wrapped in single quotes, with each ' written as '\'', so it
    // reaches sh -c unchanged. For example, a b yields "a\nb\n".
    std::string script = "printf '%s\\n' " + command;
    std::string quoted = "'";
    for (const char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* sh = ::popen(("sh -c " + quoted).c_str(), "r");
    std::string words;
    char buffer[256];
    while (sh != nullptr && std::fgets(buffer, sizeof buffer, sh) != nullptr)
        words += buffer;
    if (sh != nullptr)
        ::pclose(sh);
    return words;
}

TEST(SwayIdleLine, RunsTheSaverWhateverItsPathHoldsThroughBothShells)
{
    const char* paths[] = {
        "/home/ann/.local/share/vantroscreen/savers/Holiday.scr",
        "/home/ann/my savers/Holiday.scr",
        "/home/o'brien/$HOME/`x`/\"q\"/Holiday.scr",
    };
    const std::string prefix = "exec swayidle timeout 600 ";
    for (const std::string path : paths) {
        SCOPED_TRACE(path);
        const std::string line = SwayIdleLine(path);
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        // sway's sh gives swayidle one command; swayidle's sh runs it.
        std::string command = WordsOf(line.substr(prefix.size()));
        ASSERT_FALSE(command.empty());
        ASSERT_EQ(command.back(), '\n');
        command.pop_back();
        EXPECT_EQ(command.find('\n'), std::string::npos) << "more than one word for swayidle: " << command;
        // The second round, swayidle's shell, must give back the path exactly, then /s.
        EXPECT_EQ(WordsOf(command), path + "\n/s\n");
    }
    // A path with nothing special in it only needs the saver command wrapped in single quotes.
    EXPECT_EQ(SwayIdleLine(paths[0]), prefix + "'" + paths[0] + " /s'");
}

} // namespace
} // namespace vantro
