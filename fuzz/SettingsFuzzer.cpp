// A settings file as a saver delivers it: read into the record, written back
// as the settings dialog saves it, and read again. What was read must survive
// the round trip unchanged, and the saved file must read back as saved.
#include "FuzzCheck.h"

#include "package/SaverSettings.h"
#include "package/SettingFields.h"
#include "package/IniDocument.h"
#include "package/TestFiles.h"

#include <memory>
#include <string>

namespace {

using namespace vantro;

struct Files
{
    test::ScratchFolder folder;
    std::string settingsPath = folder / "Saver.ini";
    // A building tool's folder without a licence file.
    std::string builderFolder = folder / "builder/";
};

std::unique_ptr<Files> files;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    files = std::make_unique<Files>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::AsText(data, size);
    ParseEffectList(text);

    test::WriteBytes(files->settingsPath, std::string(text));
    IniDocument file;
    file.Load(files->settingsPath);
    SettingsRecord first;
    ReadSettings(first, file, files->builderFolder);
    WriteSettings(first, file);

    IniDocument saved;
    saved.Load(files->settingsPath);
    fuzz::Require(saved.Text() == file.Text(), "the saved settings file reads back as it was saved");
    SettingsRecord second;
    ReadSettings(second, saved, files->builderFolder);
    for (const SettingField& field : SaverSettingFields())
        fuzz::Require(FormatSettingValue(first, field) == FormatSettingValue(second, field), field.name);
    return 0;
}
