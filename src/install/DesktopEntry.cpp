#include "install/DesktopEntry.h"

#include <string_view>

namespace vantro {

namespace {

// A string value of a desktop entry: a backslash is the one character here
// that needs its escape (line breaks are refused before).
std::string EntryValue(const std::string& text)
{
    std::string value;
    for (const char c : text)
        value += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return value;
}

} // namespace

std::string DesktopEntryName(const std::string& text)
{
    constexpr std::string_view key = "\nName=";
    const std::size_t start = text.find(key);
    if (start == std::string::npos)
        return {};
    std::string name;
    for (std::size_t i = start + key.size(); i < text.size() && text[i] != '\n'; ++i)
        name += text[i] == '\\' && i + 1 < text.size() ? text[++i] : text[i];
    return name;
}

std::string ExecArgument(const std::string& argument)
{
    constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
    if (!argument.empty() && argument.find_first_of(reserved) == std::string::npos)
        return argument;
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string DesktopEntryText(const std::string& name, const std::string& launcher, const std::string& saver)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EntryValue(name) +
           "\n"
           "Comment=Pictures passing one into the next, a Vantroscreen saver\n"
           "Exec=" +
           EntryValue(ExecArgument(launcher) + " " + ExecArgument(saver)) +
           "\n"
           "TryExec=" +
           EntryValue(launcher) +
           "\n"
           "StartupNotify=false\n"
           "Terminal=false\n"
           "Categories=Screensaver;\n"
           // As the screen savers' own entries: kept out of application menus.
           "OnlyShowIn=MATE;XFCE;\n";
}

} // namespace vantro
