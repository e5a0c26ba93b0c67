/*
 * Tests making and cleaning the work folder. PrepareWorkFolder sets context.workFolder to a Qorvex
 * folder, with a 0700 tmp folder, inside the platform's private temporary folder. It leaves the
 * work folder empty when there is no such folder or the name is a symlink. CleanWorkFolder deletes
 * only the regular files directly in the work folder and in tmp. The StartupTest fixture supplies
 * context, platform, tempFolder and the scratch tree.
 */
#include "SaverPackageFixture.h"

#include "package/RunContext.h"
#include "package/WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace vantro {
namespace {

using namespace packagetest;
namespace fs = std::filesystem;

class WorkFolderTest : public StartupTest
{
};

TEST_F(WorkFolderTest, MakesQorvexAndItsTmpFolderInThePrivateTemporaryFolder)
{
    PrepareWorkFolder(context, platform);

    EXPECT_EQ(context.workFolder, tempFolder + "Qorvex/");
    EXPECT_EQ(context.systemFolder, tree.Path().string() + "/system/");
    struct stat status
    {
    };
    ASSERT_EQ(::stat((context.workFolder + "tmp").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // Only the owner may read, write or enter tmp: the permission bits are exactly 0700.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(WorkFolderTest, IsLeftEmptyWhenThereIsNoPrivateFolderToPutItIn)
{
    const std::pair<const char*, std::string> cases[] = {
        {"no private temporary folder", ""},
        {"temporary folder missing", tree.Path().string() + "/missing/"},
    };
    for (const auto& [label, temp] : cases) {
        platform.tempFolder = temp;
        PrepareWorkFolder(context, platform);
        EXPECT_EQ(context.workFolder, "") << label;
        // Cleaning is also run on the empty result, and it must make or delete nothing.
        CleanWorkFolder(context.workFolder);
    }
    // The relative name checks that an empty work folder did not lead to a Qorvex being made where
    // the test runs.
    EXPECT_FALSE(Exists("Qorvex")) << "nothing may be made in the current folder";
}

TEST_F(WorkFolderTest, RefusesAQorvexThatIsASymlink)
{
    fs::create_directories(tree.Path().string() + "/elsewhere");
    WriteBytes(tree.Path().string() + "/elsewhere/keep.txt", "keep");
    // The work folder's name already exists as a symlink to another folder. Preparing must refuse
    // it, and cleaning the empty result must leave keep.txt behind.
    fs::create_directory_symlink(tree.Path().string() + "/elsewhere", tempFolder + "Qorvex");

    PrepareWorkFolder(context, platform);
    CleanWorkFolder(context.workFolder);

    EXPECT_EQ(context.workFolder, "");
    EXPECT_EQ(FolderNames(tree.Path().string() + "/elsewhere"), std::vector<std::string>{"keep.txt"});
}

TEST_F(WorkFolderTest, CleaningDeletesOnlyTheRegularFilesDirectlyInBothFolders)
{
    PrepareWorkFolder(context, platform);
    const std::string outside = tree.Path().string() + "/outside/";
    fs::create_directories(outside + "folder");
    WriteBytes(outside + "file.txt", "keep");
    WriteBytes(outside + "folder/inner.txt", "keep");
    WriteBytes(context.workFolder + "a.jpg", "x");
    WriteBytes(context.workFolder + ".hidden", "x");
    WriteBytes(context.workFolder + "read-only.txt", "x");
    fs::permissions(context.workFolder + "read-only.txt", fs::perms::owner_read);
    WriteBytes(context.workFolder + "tmp/b.jpg", "x");
    fs::create_directories(context.workFolder + "sub");
    WriteBytes(context.workFolder + "sub/kept.txt", "keep");
    fs::create_symlink(outside + "file.txt", context.workFolder + "link-to-file");
    fs::create_directory_symlink(outside + "folder", context.workFolder + "link-to-folder");

    CleanWorkFolder(context.workFolder);

    // The hidden and the read-only file go as well. Symlinks stay, whether they point to a file or
    // a folder, and so do subfolders with their contents.
    EXPECT_EQ(FolderNames(context.workFolder),
              (std::vector<std::string>{"link-to-file", "link-to-folder", "sub", "tmp"}));
    EXPECT_TRUE(FolderNames(context.workFolder + "tmp").empty());
    EXPECT_EQ(ReadBytes(context.workFolder + "sub/kept.txt"), "keep");
    EXPECT_EQ(ReadBytes(outside + "file.txt"), "keep");
    EXPECT_EQ(ReadBytes(outside + "folder/inner.txt"), "keep");
}

TEST_F(WorkFolderTest, CleaningDoesNotFollowATmpThatIsASymlink)
{
    PrepareWorkFolder(context, platform);
    const std::string outside = tree.Path().string() + "/outside";
    fs::create_directories(outside);
    WriteBytes(outside + "/keep.txt", "keep");
    fs::remove(context.workFolder + "tmp");
    // tmp is replaced by a symlink to outside, and cleaning must not delete the file it leads to.
    fs::create_directory_symlink(outside, context.workFolder + "tmp");

    CleanWorkFolder(context.workFolder);

    EXPECT_EQ(FolderNames(outside), std::vector<std::string>{"keep.txt"});
}

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder)
{
    // Dots inside a name and a drive-like C: are accepted; only the names below are refused.
    for (const char* good : {"a.jpg", "Saver.ini~", "a=b.jpg", "..x", "x..", "C:"})
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    // These are built as std::string so that "a\0b" keeps its length of 3 with the NUL inside; a
    // name of 256 characters is refused as too long.
    for (const std::string& bad :
         {std::string(), std::string("."), std::string(".."), std::string("a/b"), std::string("a\\b"),
          std::string("/a"), std::string("a\0b", 3), std::string(256, 'n')})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

} // namespace
} // namespace vantro
