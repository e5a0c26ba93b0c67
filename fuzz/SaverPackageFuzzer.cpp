// A saver file as anyone can hand it over: its package is opened, its
// settings read, and every blob it lists is extracted, ZIP members and all,
// the way a start and a show would. Nothing may appear or change outside the
// work folder, and nothing but plain files may appear in it.
#include "FuzzCheck.h"
#include "PackageTree.h"

#include "package/MediaCatalogue.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupPaths.h"
#include "package/WorkFolder.h"

#include <exception>

namespace {

using namespace vantro;

// Enough for every blob of a real saver; a crafted index may list thousands.
constexpr std::size_t kMaxBlobs = 64;

// Made at the first input, not at initialisation: it changes the current
// folder, and libFuzzer's parent process writes its job logs there.
fuzz::PackageTree& Tree()
{
    static fuzz::PackageTree tree;
    return tree;
}

void ExtractListedBlobs(const RunContext& context)
{
    std::size_t tried = 0;
    for (const std::string& key : context.settingsFile.SectionKeys("zippos")) {
        if (!key.ends_with("_1") || ++tried > kMaxBlobs)
            continue;
        const std::string name = key.substr(0, key.size() - 2);
        try {
            ExtractBlob(context, name, name);
        } catch (const std::exception&) {
            // A blob that cannot be extracted is left out of the show.
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::PackageTree& tree = Tree();
    RunContext context;
    tree.InstallSaver(fuzz::AsText(data, size));
    PrepareWorkFolder(context, tree.platform);
    fuzz::Require(!context.workFolder.empty(), "the tree has a work folder");
    const auto before = tree.OutsideWorkFolder();

    OpenSaverPackage(context, tree.platform);
    PrepareStartupPaths(context, tree.platform, tree.registry);
    ReadSettings(context);
    BuildMediaCatalogue(context);
    ExtractListedBlobs(context);
    ProvideMpegDecoder(context);

    fuzz::Require(tree.OutsideWorkFolder() == before, "nothing outside the work folder changes");
    tree.CheckAndEmptyWorkFolder();
    return 0;
}
