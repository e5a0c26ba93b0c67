#pragma once

#include <optional>
#include <string>
#include <string_view>

// Media entries as the building tool writes them, turned into files here.
// Entries may come from Windows: '\' separates folders as well as '/', and a
// drive letter ("C:\Pics\a.jpg") names no file on this system.
namespace vantro {

struct RunContext;

// When entry begins with prefix: the text after it, and with rewriteEntry
// entry itself becomes that text. Otherwise entry, unchanged.
std::string StripPrefix(std::string& entry, std::string_view prefix, bool rewriteEntry);

// Turns every "**" back into the "=" it stands for (keys of the settings file
// cannot hold "=").
void RestoreEquals(std::string& text);

// The text after the last '\', '/' or ':' of an entry.
std::string FileNamePart(std::string_view entry);

// The path with '\' turned into '/'; nothing for a path with a ':' (a drive
// letter), which names nothing here.
std::optional<std::string> LocalPath(std::string_view path);

// The regular file at path or, when there is none, the one in the same folder
// whose name matches the last part without regard to ASCII letter case (the
// first in byte order when several do). Nothing when neither exists.
std::optional<std::string> FindFile(const std::string& path);

// The usable path or address that a catalogue-style entry names, when that
// exists (a web address always does); nothing otherwise. The entry and the
// settings stay as they are: the one thing a lookup may change is the work
// folder, where with a package a media file is extracted on its first use (a
// file already there is used as it is). Errors of the extraction are
// swallowed: the result is nothing when the file did not appear. Without a
// package, a bare name is looked for in exeFolder + "sample/", then by its
// file name in builderFolder, builderFolder + "sample/" and exeFolder. A
// "(Resource) " or "(External) " entry, which start-up delivered already,
// comes back as it is when its file exists.
std::optional<std::string> ResolveMediaEntry(const RunContext& context, std::string_view entry);

} // namespace vantro
