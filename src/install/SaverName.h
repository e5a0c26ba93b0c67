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

// Why path cannot stand in xscreensaver's list and a desktop entry's command,
// or empty: a control character, '\' or '%', as above.
std::string InstallPathProblem(std::string_view path);

} // namespace vantro
