#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <string>

// Start-up state and paths: written during start-up only, then read by every
// part of the engine. They are process-wide by nature (one run mode, one saver
// file per process).
namespace vantro {

enum : std::int32_t {
    rmConfigure = 1,
    rmConfigureSwitch = 2,
    rmFullScreen = 3,
    rmPreview = 4,
    rmChangePassword = 5,
};

inline std::int32_t RunMode = rmConfigure;
inline WindowHandle ParentWindow = 0;
inline WindowHandle PreviousForegroundWindow = 0;
// 0 picture saver, 1 flash, 2 video, 3 web.
inline std::uint8_t SaverKind = 0;
inline bool PackageFound = false;
inline bool RunAsProgram = false;

// Folder paths end with '/'.
inline std::string WorkFolder;
inline std::string SystemFolder;
inline std::string ExeFolder;
inline std::string SaverName;
inline std::string BuilderFolder;
inline std::string SettingsPath;

} // namespace vantro
