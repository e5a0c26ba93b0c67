#pragma once

#include <string>
#include <string_view>

// The name a saver is installed under shows in xscreensaver's list, names the
// desktop entry and the installed file. Each of those has characters that
// change what a line means; names and paths holding one are refused, so that
// no escaping has to survive xscreensaver rewriting its own file.
namespace vantro {

// The saver file's name without its folder and extension.
std::string DefaultSaverName(const std::string& saverPath);

// Why name cannot be installed under, or empty when it can: empty, "." or
// "..", a leading ".", '/', a control character, '"' or '\' (xscreensaver's
// list has no escape for them in a name), '%' (a field code in a desktop
// entry's command).
std::string SaverNameProblem(std::string_view name);

// True when sh takes c as part of a word as it is, unquoted.
bool IsShellWordByte(char c);

// The name of the installed files of the saver installed under name: name
// with each byte a shell takes as other than part of a word (a blank, a
// quote, '$', '*'...) as '_'. xscreensaver takes the first blank-separated
// word of an entry, quotes and all, as the program it checks is there, and
// greys the entry when it is not. Names that differ only there share files.
std::string SaverFileStem(std::string_view name);

// Why path cannot stand in xscreensaver's list and a desktop entry's command,
// or empty: a control character, '\' or '%', as above.
std::string InstallPathProblem(std::string_view path);

} // namespace vantro
