/*
 * Checks and hands out the names of the files a saver carries. EncodeEntryName gives a name's
 * settings key. CarryProblem tries each way the engine would misread a name and returns the first
 * reason it finds. BlobNamer keeps a set of lowercased names taken so far, each reserved together
 * with its "~" twin, and Claim counts up numbered names until Reserve accepts one.
 */
#include "builder/BlobNames.h"

#include "package/AsciiCase.h"
#include "package/PathResolver.h"
#include "package/WorkFolder.h"

namespace vantro {

namespace {

// The kinds of entry the catalogue tells apart by a leading word.
constexpr std::string_view kEntryPrefixes[] = {"(File) ", "(URL) ", "(Resource) ", "(External) ",
                                               "(Favorites) "};

} // namespace

// Each '=' becomes the two characters "**" and every other character is copied, so "a=b" gives
// "a**b".
std::string EncodeEntryName(std::string_view name)
{
    std::string key;
    for (const char c : name)
        key += c == '=' ? std::string("**") : std::string(1, c);
    return key;
}

std::string CarryProblem(std::string_view name)
{
    // The checks run in order and the first one that fails gives the message; the "~" form is
    // checked too, since the engine keeps a copy under that name.
    if (!IsPlainFileName(name) || !IsPlainFileName(std::string(name) + "~"))
        return "it is no plain file name";
    if (name.find_first_of("\\:") != std::string_view::npos)
        return "the engine reads '\\' and ':' as the end of a folder part";
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return "a line break cannot stand in the settings file";
    if (name.back() == '/' || name.find("://") != std::string_view::npos)
        return "the engine would take it for a folder or a web address";
    // Encoding and then restoring must give the name back: "a**b" holds no '=', so its key is
    // "a**b", but that comes back as "a=b".
    const std::string key = EncodeEntryName(name);
    std::string restored = key;
    RestoreEquals(restored);
    if (restored != name)
        return R"(the engine reads "**" as "=", so '*' cannot stand beside '=' or another '*')";
    // Checked on the key rather than the name, since the key is what starts the line in the
    // settings file.
    if (key.front() == ';')
        return "a line of the settings file that starts with ';' is a comment";
    if (key.front() == '[' && key.back() == ']')
        return "a line of the settings file in brackets opens a section";
    // A name shorter than a prefix gives a shorter substring, which cannot match; the comparison
    // heeds letter case.
    for (const std::string_view prefix : kEntryPrefixes)
        if (name.substr(0, prefix.size()) == prefix)
            return "the engine reads a leading \"" + std::string(prefix) + "\" as the kind of entry";
    return {};
}

bool BlobNamer::Free(const std::string& name) const
{
    // Both the lowercased name and its "~" form must be absent: after "photo.JPG" is reserved,
    // neither "Photo.jpg" nor "photo.jpg~" is free.
    return !taken_.count(AsciiLower(name)) && !taken_.count(AsciiLower(name + "~"));
}

bool BlobNamer::Reserve(const std::string& name)
{
    if (!Free(name))
        return false;
    taken_.insert(AsciiLower(name));
    taken_.insert(AsciiLower(name + "~"));
    return true;
}

// Example: with "beach.jpg" taken, the stem is "beach" and the extension ".jpg", so "beach-2.jpg"
// is tried next. A name without a dot, or with only a leading one like ".hidden", keeps all of
// itself as the stem and gets "-2" at its end.
std::string BlobNamer::Claim(const std::string& wanted, bool withoutEquals)
{
    std::string name = wanted;
    // The '=' is replaced before anything is reserved, so the reserved name never holds '='.
    if (withoutEquals)
        for (char& c : name)
            if (c == '=')
                c = '-';
    const std::size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = name.substr(stem.size());
    for (int n = 2; !Reserve(name); ++n)
        name = stem + "-" + std::to_string(n) + extension;
    return name;
}

} // namespace vantro
