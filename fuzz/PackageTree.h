#pragma once

#include "package/TestFiles.h"
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include <map>
#include <string>

namespace vantro::fuzz {

// A private folder tree for starting savers in: the saver in app/, the private
// temporary folder temp/ (the work folder is temp/Qorvex/), system/, the
// building tool's folder builder/ and cwd/, which becomes the process's
// current folder so that a write to a relative path lands inside the tree too.
// The platform and the registry point into it.
class PackageTree
{
public:
    PackageTree();

    // Writes the saver file app/Show.scr.
    void InstallSaver(std::string_view bytes) const;
    // Everything in the tree but the work folder, as test::Snapshot gives it.
    std::map<std::string, std::string> OutsideWorkFolder() const;
    // Requires that the work folder holds only regular files and its "tmp"
    // folder, then deletes everything in it but the names in keep.
    void CheckAndEmptyWorkFolder(const std::vector<std::string>& keep = {}) const;

    std::string Folder(const std::string& name) const { return root_.Path().string() + "/" + name + "/"; }
    test::FakePlatform platform;
    test::FakeRegistry registry;

private:
    test::ScratchFolder root_;
};

} // namespace vantro::fuzz
