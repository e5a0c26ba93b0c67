#include "package/StartupPaths.h"

#include "package/FileNameChecks.h"
#include "package/RunContext.h"

#include <sys/stat.h>

namespace vantro {

namespace {

constexpr std::string_view kBuilderKeyRoot = R"(\Software\Tessoral\)";

bool FolderExists(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The default value of a key that exists; a value stored with another type
// reads as empty, as any registry failure during start-up does.
std::string DefaultValue(const Registry& registry, const std::string& keyPath)
{
    return registry.ReadString(keyPath, "").value;
}

} // namespace

std::string SaverNameFromPath(std::string_view path)
{
    const std::string_view name = BaseName(path);
    const std::string_view extension = Extension(name);
    if (extension.empty())
        return std::string(name);
    // Cut at the first place the extension's text appears, as the building
    // tool's platform did: "a.scr.scr" gives "a".
    return std::string(name.substr(0, name.find(extension)));
}

std::string FindBuilderFolder(const Registry& registry, const std::string& saverName,
                              std::string_view programFolder)
{
    const std::string saverKey = std::string(kBuilderKeyRoot) + saverName;
    const std::string builderKey = std::string(kBuilderKeyRoot) + "VantroPro";
    std::string folder;
    if (registry.KeyExists(saverKey))
        folder = DefaultValue(registry, saverKey) + '/';
    else if (registry.KeyExists(builderKey))
        folder = DefaultValue(registry, builderKey) + '/';
    if (folder.size() >= 3)
        return folder;
    const std::string installed = std::string(programFolder) + "qorvex/Zivozuzuraz Udu/";
    return FolderExists(installed) ? installed : std::string(programFolder) + "qorvex/Screensaver/";
}

void PrepareStartupPaths(RunContext& context, const Platform& platform, const Registry& registry)
{
    SettingsRecord& settings = context.settings;
    settings.Pictures.clear();
    settings.Music.clear();
    settings.Flash.clear();
    settings.Video.clear();
    settings.Web.clear();
    const std::string saverPath = platform.ExecutablePath();
    context.exeFolder = FolderPart(saverPath);
    // No short 8.3 names here: the file's own name is its display name.
    context.saverName = SaverNameFromPath(saverPath);
    if (!context.packageFound)
        context.settingsPath = context.exeFolder + context.saverName + ".002";
    context.builderFolder = FindBuilderFolder(registry, context.saverName);
    settings.TempImageFile = context.exeFolder + "tempimagefile";
    OpenSettingsFile(context.settingsFile, context.settingsPath);
}

} // namespace vantro
