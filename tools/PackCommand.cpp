// vantro-tool pack: builds a saver from an engine, a settings file and media.
#include "Commands.h"
#include "ToolArgs.h"

#include "builder/BlobNames.h"
#include "builder/SettingsCheck.h"
#include "package/PathResolver.h"
#include "package/SaverPacker.h"
#include "package/TextFile.h"

#include <cstdio>
#include <set>

namespace vantro::tool {

namespace {

std::string Folded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// What the engine would make of the settings file differently from what was
// meant, with the blobs packed here as its media: said once the saver is
// built, but no reason to refuse it (the file may be meant that way).
std::vector<std::string> Findings(const std::string& settingsPath, const std::vector<PackBlob>& blobs)
{
    std::string bytes;
    if (ReadFileBytes(settingsPath, bytes))
        return {}; // the packer says why it cannot read it
    if (const std::string reason = NotSettingsReason(bytes); !reason.empty())
        return {"not a settings file: " + reason};
    IniDocument file;
    file.SetText(bytes);
    std::set<std::string> packed;
    for (const PackBlob& blob : blobs)
        packed.insert(Folded(EncodeEntryName(FileNamePart(blob.path))));
    return CheckSettings(
        file, [&](const std::string& entry) { return packed.count(Folded(FileNamePart(entry))) > 0; });
}

} // namespace

int RunPack(const std::vector<std::string>& args)
{
    const ToolArgs options(args, {"engine", "settings", "out", "blob", "raw-blob"});
    if (!options.Positional().empty())
        throw UsageError("unexpected argument '" + options.Positional().front() + "'");
    std::vector<PackBlob> blobs;
    for (const std::string& path : options.All("blob"))
        blobs.push_back({path, false});
    for (const std::string& path : options.All("raw-blob"))
        blobs.push_back({path, true});
    const std::string settings = options.Required("settings");
    const std::vector<std::string> findings = Findings(settings, blobs);
    // A failure throws and is reported with status 1.
    PackSaver(options.Required("engine"), settings, blobs, options.Required("out"));
    for (const std::string& finding : findings)
        std::fprintf(stderr, "vantro-tool pack: warning: %s: %s\n", settings.c_str(), finding.c_str());
    return 0;
}

} // namespace vantro::tool
