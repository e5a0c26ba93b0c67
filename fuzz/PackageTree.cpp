/*
 * Builds a private folder tree that starting a saver can write into. The constructor creates the
 * folders, points the fake platform and registry into them and makes cwd/ the current folder, so
 * it must run before anything starts a saver. A harness installs a saver over app/Show.scr,
 * snapshots everything outside the work folder before the run and compares the snapshot after it,
 * then checks and clears the work folder so the next input starts from the same state.
 */
#include "PackageTree.h"

#include "FuzzCheck.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace vantro::fuzz {

namespace fs = std::filesystem;

PackageTree::PackageTree()
{
    for (const char* name : {"app", "temp", "system", "builder", "cwd"})
        fs::create_directories(Folder(name));
    platform.executablePath = Folder("app") + "Show.scr";
    platform.tempFolder = Folder("temp");
    platform.systemFolder = Folder("system");
    // The key's default value names the builder folder, without the trailing slash that Folder
    // adds.
    registry.keys["\\Software\\Tessoral\\VantroPro"][""] = {false, root_.Path().string() + "/builder", 0};
    Require(::chdir(Folder("cwd").c_str()) == 0, "the tree's folder can be made the current one");
}

void PackageTree::InstallSaver(std::string_view bytes) const
{
    test::WriteBytes(platform.executablePath, std::string(bytes));
}

std::map<std::string, std::string> PackageTree::OutsideWorkFolder() const
{
    // The work folder is excluded, so comparing two snapshots lets only the work folder change
    // between them.
    return test::Snapshot(root_.Path().string(), {Folder("temp") + "Qorvex"});
}

void PackageTree::CheckAndEmptyWorkFolder(const std::vector<std::string>& keep) const
{
    const std::string workFolder = Folder("temp") + "Qorvex";
    // No work folder has been made yet, so there is nothing to check or clear.
    if (!fs::exists(workFolder))
        return;
    for (const auto& entry : fs::directory_iterator(workFolder)) {
        const std::string name = entry.path().filename().string();
        // A symbolic link counts as neither kind even when it points at a file or folder, so any
        // link in the work folder breaks the requirement.
        const bool plainFile = entry.is_regular_file() && !entry.is_symlink();
        const bool tmpFolder = name == "tmp" && entry.is_directory() && !entry.is_symlink();
        Require(plainFile || tmpFolder, "the work folder holds nothing but files and its tmp folder");
        // The tmp folder itself stays, and only its contents are cleared below; names in keep,
        // such as what the fixture's start put there, survive.
        if (name != "tmp" && std::find(keep.begin(), keep.end(), name) == keep.end())
            fs::remove(entry.path());
    }
    for (const auto& entry : fs::directory_iterator(workFolder + "/tmp"))
        fs::remove_all(entry.path());
}

} // namespace vantro::fuzz
