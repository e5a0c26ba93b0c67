#include "install/IdleStart.h"

#include "install/SaverName.h"

#include <algorithm>

namespace vantro {

namespace {

// One word for sh whatever it holds: in single quotes, each quote of its own
// closed, escaped and opened again.
std::string ShellWord(const std::string& text)
{
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return IsShellWordByte(c); }))
        return text;
    std::string word = "'";
    for (const char c : text) {
        if (c == '\'')
            word += "'\\''";
        else
            word += c;
    }
    return word + "'";
}

} // namespace

std::string SwayIdleLine(const std::string& saverPath)
{
    // sway hands the line to sh, and swayidle hands its command to sh again.
    return "exec swayidle timeout 600 " + ShellWord(ShellWord(saverPath) + " /s");
}

} // namespace vantro
