// vantro-tool settings FILE: what the engine reads from a settings file;
// settings --check FILE: what it would read differently from what was meant.
#include "Commands.h"
#include "ToolArgs.h"

#include "builder/SaverReader.h"
#include "builder/SettingsCheck.h"
#include "builder/SettingsReference.h"
#include "package/FileNameChecks.h"
#include "package/SaverSettings.h"
#include "package/SettingFields.h"
#include "package/TextFile.h"

#include <cstdio>

namespace vantro::tool {

namespace {

void Print(const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
        throw ToolFailure("cannot write the output");
}

// The settings file a saver's package holds, fromPackage saying whether path
// carries one. A package that cannot be read is a failure: its saver has no
// other settings.
IniDocument PackedSettings(const std::string& path, bool& fromPackage)
{
    fromPackage = false;
    try {
        IniDocument file = ReadSaverSettings(path, fromPackage);
        if (fromPackage)
            return file;
    } catch (const std::runtime_error& error) {
        if (fromPackage)
            throw ToolFailure(error.what());
    }
    return {};
}

int PrintSettings(const std::string& path)
{
    bool fromPackage = false;
    IniDocument file = PackedSettings(path, fromPackage);
    // The engine shrugs off a missing file (all defaults); here it is
    // almost certainly a mistyped name, so say so.
    if (!fromPackage) {
        if (const std::error_code error = file.Load(path))
            throw ToolFailure("cannot read " + path + ": " + error.message());
    }

    // No package and no registry: the start-up paths stay empty.
    SettingsRecord settings;
    ReadSettings(settings, file, std::string());

    std::string out;
    for (const SettingField& field : SaverSettingFields()) {
        out += field.name;
        out += '=';
        out += FormatSettingValue(settings, field);
        out += '\n';
    }
    Print(out);
    return 0;
}

int CheckSettingsFile(const std::string& path)
{
    std::string bytes;
    if (const std::error_code error = ReadFileBytes(path, bytes))
        throw ToolFailure("cannot read " + path + ": " + error.message());
    // A saver is checked by the settings its package holds.
    bool fromPackage = false;
    IniDocument file = PackedSettings(path, fromPackage);
    std::vector<std::string> findings;
    if (!fromPackage) {
        if (const std::string reason = NotSettingsReason(bytes); !reason.empty()) {
            Print(path + ": not a settings file: " + reason + "\n");
            return 1;
        }
        file.SetText(bytes);
    }
    const std::string_view folderPart = FolderPart(path);
    const std::string folder = folderPart.empty() ? std::string("./") : std::string(folderPart);
    std::string out;
    for (const std::string& finding : CheckSettings(file, SaverMediaLookup(file, fromPackage, folder)))
        out += path + ": " + finding + "\n";
    Print(out);
    return out.empty() ? 0 : 1;
}

} // namespace

int RunSettings(const std::vector<std::string>& args)
{
    const ToolArgs parsed(args, {}, {"check", "reference"});
    // The settings reference (docs/settings.md) is made from the field table.
    if (parsed.Has("reference")) {
        if (!parsed.Positional().empty())
            throw UsageError("--reference takes no FILE");
        Print(SettingsReference());
        return 0;
    }
    if (parsed.Positional().size() != 1)
        throw UsageError("expected exactly one settings FILE");
    const std::string& path = parsed.Positional().front();
    return parsed.Has("check") ? CheckSettingsFile(path) : PrintSettings(path);
}

} // namespace vantro::tool
