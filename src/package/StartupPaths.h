#pragma once

#include "platform/Platform.h"
#include "platform/Registry.h"

#include <string>
#include <string_view>

namespace vantro {

struct RunContext;

// Where programs are installed here, each in its own folder under its
// vendor's, as the building tool's installer would put itself.
inline constexpr std::string_view kProgramFolder = "/opt/";

// The saver's name from its file's path: the file name cut before the first
// occurrence of its extension (the part from the last "."); with no
// extension, the whole file name. ("/x/Show.scr" gives "Show".)
std::string SaverNameFromPath(std::string_view path);

// The building tool's folder, ending with '/': the default value of the
// registry key "\Software\Tessoral\" + saverName when that key exists, else
// of "\Software\Tessoral\VantroPro" when that one does; when that gives fewer
// than 3 characters, programFolder + "qorvex/Zivozuzuraz Udu/" when that
// folder exists, else programFolder + "qorvex/Screensaver/".
std::string FindBuilderFolder(const Registry& registry, const std::string& saverName,
                              std::string_view programFolder = kProgramFolder);

// Empties the catalogue lists and sets the run's exeFolder, saverName,
// builderFolder, settings.TempImageFile and, without a package, settingsPath
// (exeFolder + saverName + ".002"); then opens the settings file at
// settingsPath.
void PrepareStartupPaths(RunContext& context, const Platform& platform, const Registry& registry);

} // namespace vantro
