// vantro-tool settings FILE: what the engine reads from a settings file.
#include "Commands.h"
#include "ToolArgs.h"

#include "package/SaverSettings.h"
#include "package/SettingFields.h"

#include <cstdio>

namespace vantro::tool {

int RunSettings(const std::vector<std::string>& args)
{
    const ToolArgs parsed(args, {});
    if (parsed.Positional().size() != 1)
        throw UsageError("expected exactly one settings FILE");
    const std::string& path = parsed.Positional().front();

    // The engine shrugs off a missing file (all defaults); here it is
    // almost certainly a mistyped name, so say so.
    IniDocument file;
    if (const std::error_code error = file.Load(path))
        throw ToolFailure("cannot read " + path + ": " + error.message());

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
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        throw ToolFailure("cannot write the output");
    return 0;
}

} // namespace vantro::tool
