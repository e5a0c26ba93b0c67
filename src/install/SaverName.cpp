/*
 * Checks the names and paths a saver is installed under, and turns a name into its file stem by
 * replacing each byte sh would not take plainly with '_'.
 */
#include "install/SaverName.h"

#include "package/FileNameChecks.h"

namespace vantro {

namespace {

// The characters a name and a path share a refusal for.
std::string CharacterProblem(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are control characters. Bytes at or above 0x80 pass.
        if (byte < 0x20 || byte == 0x7f)
            return "holds a control character (a line break, a tab...)";
        if (c == '\\')
            return "holds a backslash";
        if (c == '%')
            return "holds a '%'";
    }
    return {};
}

} // namespace

std::string DefaultSaverName(const std::string& saverPath)
{
    const std::string fileName(BaseName(saverPath));
    const std::size_t dot = fileName.find_last_of('.');
    // A dot at 0 keeps a hidden file's whole name: ".hidden" stays ".hidden", while "a.b.scr"
    // gives "a.b".
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string SaverNameProblem(std::string_view name)
{
    // The leading '.' check below also refuses "." and "..".
    if (name.empty())
        return "is empty";
    if (name.front() == '.')
        return "starts with a '.'";
    if (name.find('/') != std::string_view::npos)
        return "holds a '/'";
    if (name.find('"') != std::string_view::npos)
        return "holds a '\"'";
    return CharacterProblem(name);
}

bool IsShellWordByte(char c)
{
    constexpr std::string_view plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                       "0123456789_./+,:@=-";
    // Bytes of letters beyond ASCII are plain to sh.
    return static_cast<unsigned char>(c) >= 0x80 || plain.find(c) != std::string_view::npos;
}

std::string SaverFileStem(std::string_view name)
{
    std::string stem(name);
    // Works byte by byte, so "my saver's" becomes "my_saver_s", and a multibyte letter keeps all
    // its bytes.
    for (char& c : stem)
        if (!IsShellWordByte(c))
            c = '_';
    return stem;
}

std::string InstallPathProblem(std::string_view path)
{
    return CharacterProblem(path);
}

} // namespace vantro
