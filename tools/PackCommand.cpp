// vantro-tool pack: builds a saver from an engine, a settings file and media.
#include "Commands.h"
#include "ToolArgs.h"

#include "package/SaverPacker.h"

namespace vantro::tool {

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
    // A failure throws and is reported with status 1.
    PackSaver(options.Required("engine"), options.Required("settings"), blobs, options.Required("out"));
    return 0;
}

} // namespace vantro::tool
