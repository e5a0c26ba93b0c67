/*
 * Checks ModuleFolderFor, which takes an engine's path and a built-in folder and returns a folder
 * with a trailing slash. Each test builds a scratch tree with prefix/bin and prefix/lib/<module
 * folder>, where the engine path names a file in bin. The expected answer is the module folder
 * beside the engine while it and the folders on the way to it pass ownership and permission
 * checks, and the built-in folder otherwise. Cases cover writable folders, a sticky parent,
 * another owner and a symbolic link.
 */
#include "platform/posix/ModuleFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantro {
namespace {

namespace fs = std::filesystem;

// An installed tree in a scratch folder: prefix/bin/engine and
// prefix/lib/vantroscreen/.
class ModuleFolderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "vantro-modules-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs the writable buffer of pattern.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // canonical resolves any link in the temp path, so the folders being judged are the real
        // ones.
        root = fs::canonical(pattern).string();
        ::chmod(root.c_str(), 0755);
        fs::create_directories(root + "/prefix/bin");
        // Also creates prefix/lib, which keeps the mode create_directories gives it until a case
        // changes it.
        fs::create_directories(modules());
        ::chmod(modules().c_str(), 0755);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string modules() const { return root + "/prefix/lib/vantroscreen"; }
    // The engine file is never created; only its path is passed.
    std::string engine() const { return root + "/prefix/bin/Show.scr"; }

    std::string root;
    // Never created; the tests only compare it with the result.
    const std::string builtIn = "/usr/lib/vantroscreen";
};

TEST_F(ModuleFolderTest, AnInstalledEngineFindsTheFolderBesideItsOwn)
{
    EXPECT_EQ(ModuleFolderFor(engine(), builtIn), modules() + "/");
}

TEST_F(ModuleFolderTest, ElsewhereTheBuiltInFolderServes)
{
    const std::string elsewhere = root + "/savers/Show.scr";
    fs::create_directories(root + "/savers");
    // The built-in folder comes back with one trailing slash added.
    EXPECT_EQ(ModuleFolderFor(elsewhere, builtIn), builtIn + "/");
    // A built-in folder already ending in a slash gets no second one.
    EXPECT_EQ(ModuleFolderFor("Show.scr", builtIn + "/"), builtIn + "/") << "no folder in the path";
}

TEST_F(ModuleFolderTest, AFolderOthersCouldHaveChangedIsPassedOver)
{
    struct Case
    {
        const char* name;
        std::string folder;
        mode_t mode;
    };
    const Case cases[] = {
        {"modules writable by the group", modules(), 0775},
        {"modules writable by all, even sticky", modules(), 01777},
        {"lib writable by all", root + "/prefix/lib", 0777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes one folder and puts it back to 0755 afterwards, so the next case
        // starts from an accepted tree.
        ASSERT_EQ(::chmod(c.folder.c_str(), c.mode), 0);
        EXPECT_EQ(ModuleFolderFor(engine(), builtIn), builtIn + "/");
        ::chmod(c.folder.c_str(), 0755);
    }
    // lib at 01777 is writable by all but sticky, and modules under it still belongs to the user,
    // so the module folder is used.
    ASSERT_EQ(::chmod((root + "/prefix/lib").c_str(), 01777), 0);
    EXPECT_EQ(ModuleFolderFor(engine(), builtIn), modules() + "/")
        << "a sticky folder on the way is fine while the next one is ours";

    // Giving a folder to another uid needs root, so this check runs only as root.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(modules().c_str(), 65534, 65534), 0);
        EXPECT_EQ(ModuleFolderFor(engine(), builtIn), builtIn + "/") << "another user's folder";
    }
}

TEST_F(ModuleFolderTest, ALinkedFolderIsJudgedWhereItLeads)
{
    fs::create_directories(root + "/shared");
    ::chmod((root + "/shared").c_str(), 0777);
    fs::create_directories(root + "/shared/vantroscreen");
    // The empty real folder is removed so the link can take its place.
    fs::remove(modules());
    // The link points into shared, made 0777 without the sticky bit, so judged at its target the
    // folder lies under a folder anyone can change.
    fs::create_directory_symlink(root + "/shared/vantroscreen", modules());
    EXPECT_EQ(ModuleFolderFor(engine(), builtIn), builtIn + "/");
}

} // namespace
} // namespace vantro
