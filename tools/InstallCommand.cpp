// vantro-tool install SAVER [--name NAME] / vantro-tool uninstall NAME: a saver
// for the user who runs it, where the desktop's screen savers find it.
#include "Commands.h"
#include "ToolArgs.h"

#include "install/IdleStart.h"
#include "install/SaverInstaller.h"
#include "install/SaverName.h"

#include <cstdio>
#include <cstdlib>

namespace vantro::tool {

namespace {

SaverInstaller ForThisUser()
{
    // The install layout is for the current user, built with the launcher path fixed at build
    // time.
    return SaverInstaller(InstallLayout::ForCurrentUser(VANTRO_SAVER_LAUNCHER));
}

} // namespace

int RunInstall(const std::vector<std::string>& args)
{
    const ToolArgs parsed(args, {"name"});
    // Install takes exactly one positional SAVER, and --name is its only option.
    if (parsed.Positional().size() != 1)
        throw UsageError("expected exactly one SAVER");
    const std::string& saver = parsed.Positional().front();
    // Without --name, the saver's default name comes from the SAVER argument.
    const std::string name = parsed.Value("name", DefaultSaverName(saver));
    const std::string installed = ForThisUser().Install(saver, name);
    std::printf("installed \"%s\" as %s\n", name.c_str(), installed.c_str());
    // A set, non-empty WAYLAND_DISPLAY is taken as a Wayland session. The hint then printed uses
    // the installed path.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0')
        std::printf(
            "xscreensaver does not run on Wayland: to start the saver after 10 idle minutes, add this "
            "line to sway's configuration (~/.config/sway/config):\n  %s\n",
            SwayIdleLine(installed).c_str());
    return 0;
}

int RunUninstall(const std::vector<std::string>& args)
{
    // Uninstall accepts no options, only the NAME.
    const ToolArgs parsed(args, {});
    if (parsed.Positional().size() != 1)
        throw UsageError("expected exactly one NAME");
    const std::string& name = parsed.Positional().front();
    const UninstallReport report = ForThisUser().Uninstall(name);
    // An empty path means no settings entry was edited, so the line is not printed.
    if (!report.editedSettingsFile.empty())
        std::printf("removed the entry \"%s\" from %s\n", name.c_str(), report.editedSettingsFile.c_str());
    // Each file the uninstaller reports as removed is listed on its own line.
    for (const std::string& file : report.removedFiles)
        std::printf("removed %s\n", file.c_str());
    return 0;
}

} // namespace vantro::tool
