#pragma once

#include <string>
#include <string_view>

namespace vantro {

// Where an installed engine keeps its platform modules, below its prefix.
inline constexpr std::string_view kModuleSubfolder = "lib/vantroscreen";

// The folder the engine loads its platform modules from, ending with '/'.
// An engine installed under some prefix finds them beside its own folder
// ("<prefix>/bin/" gives "<prefix>/lib/vantroscreen/"), wherever that prefix
// was put; elsewhere (a saver file copied anywhere, the build tree) the
// folder named when the engine was built serves. The modules decide whether
// a locked screen opens, so a folder beside the engine is passed over when
// anyone but root or this user could have made or changed it.
std::string ModuleFolderFor(const std::string& executablePath, const std::string& builtIn);

// Whether every folder on the path (resolved) belongs to root or this user,
// and none but a sticky one lets anyone else write to it; the last one lets
// nobody else write at all.
bool IsTrustedFolder(const std::string& path);

} // namespace vantro
