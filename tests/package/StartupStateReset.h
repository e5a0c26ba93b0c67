#pragma once

#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupState.h"

namespace vantro::test {

// Puts the process-wide start-up state, settings and package back as a fresh
// process has them, so that one start does not see what the last one left.
inline void ResetStartupState()
{
    WorkFolder.clear();
    SystemFolder.clear();
    ExeFolder.clear();
    SaverName.clear();
    BuilderFolder.clear();
    SettingsPath.clear();
    PackageFound = false;
    RunAsProgram = false;
    SettingsName.clear();
    SaverFileStream.Close();
    SettingsFile = IniDocument();
    SaverSettings = SettingsRecord();
}

} // namespace vantro::test
