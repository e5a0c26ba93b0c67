#pragma once

#include "package/IniDocument.h"
#include "package/SaverFile.h"
#include "package/SaverSettings.h"
#include "platform/Platform.h"

#include <cstdint>
#include <string>

namespace vantro {

// How the engine was started (the screen-saver switches).
enum : std::int32_t {
    rmConfigure = 1,
    rmConfigureSwitch = 2,
    rmFullScreen = 3,
    rmPreview = 4,
    rmChangePassword = 5,
};

// Everything one run of the engine shares: what start-up finds and reads
// (run mode, package, paths, settings file, settings and catalogue), and the
// little that lasts from one show of the saver window to the next. Start-up
// fills it, in its order, and hands it down to every window and player; a
// test makes its own. Folder paths end with '/'.
struct RunContext
{
    RunContext() = default;
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    // From the command line.
    std::int32_t runMode = rmConfigure;
    WindowHandle parentWindow = 0;
    WindowHandle previousForegroundWindow = 0;
    // 0 picture saver, 1 flash, 2 video, 3 web.
    std::uint8_t saverKind = 0;

    // From the saver's own file.
    bool packageFound = false;
    bool runAsProgram = false;
    // With a package: the settings file's name as the package gives it.
    std::string settingsName;
    // The saver's own file, kept open while a package is attached.
    SaverFile saverFile;

    // The private work folder every media file is extracted into; empty when
    // there is none, and nothing is extracted then.
    std::string workFolder;
    std::string systemFolder;
    std::string exeFolder;
    std::string saverName;
    std::string builderFolder;
    std::string settingsPath;

    // The settings file as read, and the settings with the user's own
    // choices over them and the catalogue lists.
    IniDocument settingsFile;
    SettingsRecord settings;

    // With a package: the catalogue position of the track playing; -1 until
    // the first, and kept when the saver window goes, so that a second show
    // goes on where the first one stopped.
    std::int32_t musicIndex = -1;
};

} // namespace vantro
