#include "package/SaverSettings.h"

#include "package/RunContext.h"
#include "package/SettingFields.h"
#include "package/SettingValues.h"
#include "package/TextFile.h"

#include <exception>
#include <variant>

namespace vantro {

namespace {

// The building tool's own choice of styles: 105 of the 150.
constexpr std::string_view kDefaultEffectList =
    "59,58,70,69,82,83,81,80,84,85,6,5,23,22,7,8,14,15,31,32,113,112,111,110,114,115,116,65,66,76,77,100,102,"
    "101,"
    "103,106,107,104,105,67,68,78,79,108,109,86,88,87,89,93,91,92,90,96,97,94,95,98,99,16,17,33,34,123,124,"
    "125,"
    "126,60,61,71,72,63,62,73,74,75,64,11,12,28,29,53,54,55,57,24,25,45,44,46,43,117,118,127,129,128,133,132,"
    "131,130,135,134,142,143,144,";

using S = SettingsRecord;

// The licence text the building tool keeps beside itself, with CR LF after
// every line; empty when there is no such file or it cannot be read.
std::string ReadLicenseText(const std::string& builderFolder)
{
    std::string bytes;
    if (ReadFileBytes(builderFolder + "licensetext.txt", bytes))
        return {};
    std::string text;
    for (const std::string& line : SplitLines(bytes)) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace

EffectSet ParseEffectList(std::string_view text)
{
    EffectSet set;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
        const auto style = ParseDecimalInteger(text.substr(0, comma));
        if (style && *style >= 0 && *style < static_cast<std::int32_t>(set.size()))
            set.set(static_cast<std::size_t>(*style));
        text.remove_prefix(comma + 1);
    }
    return set;
}

EffectSet DefaultEffectSet()
{
    // Every settings record starts from it; the list is parsed once.
    static const EffectSet defaults = ParseEffectList(kDefaultEffectList);
    return defaults;
}

void OpenSettingsFile(IniDocument& file, const std::string& path)
{
    if (file.Loaded())
        return;
    // A file that is missing or unreadable leaves the defaults in force.
    file.Load(path);
}

void ReadSettings(SettingsRecord& settings, const IniDocument& file, const std::string& builderFolder)
{
    SettingsRecord defaults;
    defaults.Back_Image_Path = builderFolder + "background/";
    for (const SettingField& field : SaverSettingFields()) {
        if (field.section.empty())
            continue;
        const auto section = field.section;
        const auto key = field.name;
        std::visit(Overloaded{
                       [&](bool S::*m) { settings.*m = file.ReadBool(section, key, defaults.*m); },
                       // Bytes keep the low 8 bits of whatever number is there.
                       [&](std::uint8_t S::*m) {
                           settings.*m =
                               static_cast<std::uint8_t>(file.ReadInteger(section, key, defaults.*m));
                       },
                       [&](std::int32_t S::*m) { settings.*m = file.ReadInteger(section, key, defaults.*m); },
                       [&](Color S::*m) {
                           settings.*m = static_cast<Color>(
                               file.ReadInteger(section, key, static_cast<std::int32_t>(defaults.*m)));
                       },
                       [&](std::string S::*m) { settings.*m = file.ReadString(section, key, defaults.*m); },
                       [&](EffectSet S::*m) {
                           settings.*m = ParseEffectList(
                               file.ReadString(section, key, std::string(kDefaultEffectList)));
                       },
                   },
                   field.member);
    }
    settings.Position = SettledCaptionPosition(settings.Position);
    // Without a folder there is no licence file to fall back on (and no
    // reason to look in whatever the current folder is).
    if (settings.Build_LicenseText.empty() && !builderFolder.empty())
        settings.Build_LicenseText = ReadLicenseText(builderFolder);
}

void ReadSettings(RunContext& context)
{
    ReadSettings(context.settings, context.settingsFile, context.builderFolder);
}

void WriteSettings(const SettingsRecord& settings, IniDocument& file)
{
    for (const SettingField* field : WrittenSettingFields())
        file.WriteString(field->section, field->name, FormatSettingValue(settings, *field));
    file.Save();
}

void WriteSettings(RunContext& context)
{
    try {
        WriteSettings(context.settings, context.settingsFile);
    } catch (const std::exception&) {
        // The dialog closes as if saved; the new values last for this run.
    }
}

} // namespace vantro
