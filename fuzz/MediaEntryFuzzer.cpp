// Media entries of a settings file resolved against a fixture: a packaged
// saver with blobs (zipped, raw, with "=" in the name), and the folders a
// saver without a package searches. The first byte chooses between the two;
// the rest are entries, one a line. An entry said to exist names something
// that exists, and nothing appears or changes outside the work folder.
#include "FuzzCheck.h"
#include "PackageTree.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupPaths.h"
#include "package/WorkFolder.h"
#include "package/ZipArchive.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace vantro;

// A saver resolves each of its entries in turn; more add nothing new.
constexpr std::size_t kMaxEntries = 16;

struct Fixture
{
    Fixture();

    fuzz::PackageTree tree;
    RunContext context;
    // What the start put into the work folder.
    std::vector<std::string> workFiles;
};

// The fixture's saver: a few bytes of engine, then its blobs and package.
std::string FixtureSaver()
{
    std::string saver = "ENGINE";
    std::string zippos;
    std::string notzip;
    const auto add = [&](const std::string& key, const std::string& bytes, bool raw) {
        zippos += key + "_1=" + std::to_string(saver.size()) + "\r\n";
        saver += bytes;
        zippos += key + "_2=" + std::to_string(saver.size()) + "\r\n";
        notzip += key + "=" + (raw ? "1" : "0") + "\r\n";
    };
    add("a.jpg", MakeZipArchive({{"a.jpg", "zipped picture"}}), false);
    add("Raw.PNG", "raw picture", true);
    add("b**c.gif", MakeZipArchive({{"b=c.gif", "picture with equals"}}), false);
    add("two.zip", MakeZipArchive({{"one.bmp", "1"}, {"Pics/two.bmp", "2"}}), false);
    add("res.txt", "resource", true);
    const std::string settings = "[Set]\r\nScrName=Media\r\n[Pictures]\r\na.jpg=1\r\n(Resource) res.txt=1\r\n"
                                 "[zippos]\r\n" +
                                 zippos + "[notzip]\r\n" + notzip;
    return saver + std::string(PackageMarker()) + "Saver.ini" + std::string(kPackageSeparator) +
           MakeZipArchive({{"Saver.ini", settings}});
}

void MakeFile(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    test::WriteBytes(path, "file");
}

Fixture::Fixture()
{
    for (const std::string& file :
         {tree.Folder("app") + "sample/s.jpg", tree.Folder("app") + "sample/Mixed.JPG",
          tree.Folder("app") + "sample/sub/deep.png", tree.Folder("app") + "beside.png",
          tree.Folder("builder") + "b.png", tree.Folder("builder") + "sample/bs.png",
          tree.Folder("cwd") + "here.jpg"})
        MakeFile(file);
    tree.InstallSaver(FixtureSaver());
    PrepareWorkFolder(context, tree.platform);
    OpenSaverPackage(context, tree.platform);
    PrepareStartupPaths(context, tree.platform, tree.registry);
    ReadSettings(context);
    fuzz::Require(context.packageFound && context.settings.ScrName == "Media", "the fixture's saver starts");
    for (const auto& entry : std::filesystem::directory_iterator(context.workFolder))
        workFiles.push_back(entry.path().filename().string());
}

// Made at the first input, not at initialisation: it changes the current
// folder, and libFuzzer's parent process writes its job logs there.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Fixture& fixture = TheFixture();
    std::string_view entries = fuzz::AsText(data + 1, size - 1);
    const auto before = fixture.tree.OutsideWorkFolder();
    RunContext& context = fixture.context;
    context.packageFound = (data[0] & 1) != 0;
    for (std::size_t count = 0; count < kMaxEntries && !entries.empty(); ++count) {
        const std::size_t end = entries.find('\n');
        const std::string entry(entries.substr(0, end));
        entries.remove_prefix(end == std::string_view::npos ? entries.size() : end + 1);
        const std::optional<std::string> found = ResolveMediaEntry(context, entry);
        if (!found)
            continue;
        // Addresses and delivered files keep what they were given.
        const bool keepsEntry = found->find("://") != std::string::npos ||
                                found->starts_with("(Resource) ") || found->starts_with("(External) ");
        struct stat status
        {
        };
        fuzz::Require(keepsEntry || ::stat(found->c_str(), &status) == 0,
                      "an entry said to exist names something that exists");
    }
    context.packageFound = true;
    fuzz::Require(fixture.tree.OutsideWorkFolder() == before, "nothing outside the work folder changes");
    fixture.tree.CheckAndEmptyWorkFolder(fixture.workFiles);
    return 0;
}
