/*
 * Tests ResolveMediaEntry, which turns one media entry into what it names. A web address comes
 * back with "**" restored to "=". Without a package, a file is searched for in the sample folder,
 * the builder, the builder's samples and beside the saver, in that order. With a package, the
 * matching blob is extracted into the work folder on first use. Each test installs a saver and
 * calls StartUp before resolving, and the fixture's Resolve writes the result back only when
 * something is found.
 */
#include "SaverPackageFixture.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "package/WorkFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace vantro {
namespace {

using namespace packagetest;
namespace fs = std::filesystem;

class PathResolverTest : public StartupTest
{
protected:
    // Starts a saver without a package; files are made by the test.
    void StartWithoutPackage()
    {
        InstallSaver("engine");
        StartUp();
    }

    // Starts a saver whose package holds the blobs (zipped unless raw).
    void StartWithPackage(const std::vector<std::pair<std::string, std::string>>& zipped,
                          const std::vector<std::pair<std::string, std::string>>& raw = {})
    {
        SaverBytes saver;
        for (const auto& [key, bytes] : zipped) {
            std::string name = key;
            // The blob key keeps its "**" while the ZIP member inside carries the restored name,
            // as the extracted file name later shows.
            RestoreEquals(name);
            saver.AddBlob(key, Zip({{name, bytes}}), false);
        }
        for (const auto& [key, bytes] : raw)
            saver.AddBlob(key, bytes, true);
        InstallSaver(saver.Finish("Saver.ini"));
        StartUp();
    }

    // Looks entry up; what it names comes back in entry, which otherwise
    // stays as written.
    bool Resolve(std::string& entry)
    {
        const std::optional<std::string> found = ResolveMediaEntry(context, entry);
        if (found)
            entry = *found;
        return found.has_value();
    }
};

TEST_F(PathResolverTest, AWebAddressIsTakenAsItIsWithEveryEqualsRestored)
{
    StartWithPackage({});
    // A bare address and an address with the "(URL) " prefix are both returned without the prefix.
    for (const auto& [written, expected] : std::vector<std::pair<std::string, std::string>>{
             {"http://example.org/show?a**1&b**2", "http://example.org/show?a=1&b=2"},
             {"(URL) https://example.org/x", "https://example.org/x"},
         }) {
        std::string entry = written;
        EXPECT_TRUE(Resolve(entry)) << written;
        EXPECT_EQ(entry, expected);
    }
    // Only the files made at start are in the work folder, so resolving an address extracted
    // nothing.
    EXPECT_EQ(FolderNames(context.workFolder), (std::vector<std::string>{"Saver.ini", "Saver.ini~", "tmp"}))
        << "nothing is looked up or extracted for an address";
}

TEST_F(PathResolverTest, EmptyEntriesAndFolders)
{
    StartWithoutPackage();
    const std::string pictures = Made(tree / "pictures");
    fs::create_directories(pictures);
    std::string entry;
    // An empty entry resolves to nothing.
    EXPECT_FALSE(Resolve(entry));

    entry = pictures + "/";
    // A folder with a trailing slash resolves. With a "(Favorites) " prefix, it comes back without
    // the prefix.
    EXPECT_TRUE(Resolve(entry));
    entry = "(Favorites) " + pictures + "/";
    EXPECT_TRUE(Resolve(entry));
    EXPECT_EQ(entry, pictures + "/");
    entry = "(Favorites) " + pictures + "/missing\\";
    // A folder that does not exist fails, whichever slash ends it.
    EXPECT_FALSE(Resolve(entry));
}

TEST_F(PathResolverTest, WithoutAPackageSearchesTheSamplesThenTheBuilderThenBesideTheSaver)
{
    struct Case
    {
        const char* label;
        std::vector<std::string> present; // relative to the tree
        std::string expected;             // relative to the tree; empty: not found
    };
    // The expected result is always the earliest of the four folders in the search order that
    // holds the file.
    const std::vector<Case> cases = {
        {"samples first", {"app/sample/a.jpg", "builder/a.jpg", "app/a.jpg"}, "app/sample/a.jpg"},
        {"then the builder", {"builder/a.jpg", "builder/sample/a.jpg", "app/a.jpg"}, "builder/a.jpg"},
        {"then the builder's samples", {"builder/sample/a.jpg", "app/a.jpg"}, "builder/sample/a.jpg"},
        {"then beside the saver", {"app/a.jpg"}, "app/a.jpg"},
        {"any letter case", {"builder/A.JPG"}, "builder/A.JPG"},
        {"nowhere", {}, ""},
    };
    StartWithoutPackage();
    for (const Case& c : cases) {
        // Both spellings are removed from all four folders, so files made by an earlier case
        // cannot satisfy a later one.
        for (const char* folder : {"app/sample", "builder", "builder/sample", "app"})
            for (const char* name : {"/a.jpg", "/A.JPG"})
                fs::remove(tree.Path().string() + "/" + folder + name);
        for (const std::string& file : c.present)
            WriteBytes(Made(tree / file), "x");

        std::string entry = "a.jpg";
        EXPECT_EQ(Resolve(entry), !c.expected.empty()) << c.label;
        // On failure the entry is left as written, "a.jpg".
        EXPECT_EQ(entry, c.expected.empty() ? "a.jpg" : tree.Path().string() + "/" + c.expected) << c.label;
    }
}

TEST_F(PathResolverTest, WindowsPathsWithoutAPackage)
{
    StartWithoutPackage();
    WriteBytes(Made(tree / "app/sample/Pics/Sea.jpg"), "x");
    WriteBytes(Made(tree / "builder/b.jpg"), "x");
    WriteBytes(Made(tree / "abs/c.jpg"), "x");

    std::string relative = "Pics\\sea.JPG";
    // A backslash path with different letter case is still found under the sample folder.
    EXPECT_TRUE(Resolve(relative));
    EXPECT_EQ(relative, appFolder + "sample/Pics/Sea.jpg");

    std::string drive = "D:\\Missing\\b.jpg";
    EXPECT_TRUE(Resolve(drive)) << "a drive that does not exist falls back by the file name";
    EXPECT_EQ(drive, builderFolder + "b.jpg");

    std::string file = "(File) " + tree.Path().string() + "/abs/c.jpg";
    EXPECT_TRUE(Resolve(file));
    EXPECT_EQ(file, tree.Path().string() + "/abs/c.jpg");

    std::string url = "(URL) " + tree.Path().string() + "/abs/missing.jpg";
    // With a "(URL) " prefix, a local path that does not exist fails; no search by file name is
    // made for it.
    EXPECT_FALSE(Resolve(url));
}

TEST_F(PathResolverTest, WithAPackageExtractsOnFirstUseIntoTheWorkFolder)
{
    StartWithPackage({{"b.jpg", "bee"}, {"x**y.jpg", "equals"}}, {{"song.mp3", "raw song"}});

    std::string file = "(File) C:\\My Pictures\\b.jpg";
    // Only the file name b.jpg counts; the Windows folder before it is ignored, and the blob is
    // extracted into the work folder.
    EXPECT_TRUE(Resolve(file));
    EXPECT_EQ(file, context.workFolder + "b.jpg");
    EXPECT_EQ(ReadBytes(file), "bee");

    std::string equals = "Pics\\x**y.jpg";
    // The "**" in the entry matches the key and becomes "=" in the extracted file's name.
    EXPECT_TRUE(Resolve(equals));
    EXPECT_EQ(equals, context.workFolder + "x=y.jpg");
    EXPECT_EQ(ReadBytes(equals), "equals");

    std::string song = "song.mp3";
    EXPECT_TRUE(Resolve(song));
    // The raw blob comes out exactly as stored, without inflating.
    EXPECT_EQ(ReadBytes(song), "raw song");

    std::string missing = "missing.jpg";
    EXPECT_FALSE(Resolve(missing));
}

TEST_F(PathResolverTest, AFileAlreadyInTheWorkFolderIsNotExtractedAgain)
{
    StartWithPackage({{"b.jpg", "bee"}});
    std::string first = "b.jpg";
    ASSERT_TRUE(Resolve(first));
    WriteBytes(first, "changed since");

    std::string again = "b.jpg";
    EXPECT_TRUE(Resolve(again));
    // The second resolve returns the existing file and does not overwrite the changed bytes.
    EXPECT_EQ(ReadBytes(again), "changed since");
}

TEST_F(PathResolverTest, ResourcesAreLookedForByTheirOwnName)
{
    StartWithoutPackage();
    const std::string file = Made(tree / "res/readme.txt");
    WriteBytes(file, "x");
    std::string entry = "(Resource) " + file;
    EXPECT_TRUE(Resolve(entry));
    // A resource is found by its own path, and the entry keeps its "(Resource) " prefix.
    EXPECT_EQ(entry, "(Resource) " + file) << "the entry keeps its prefix";
    std::string missing = "(External) " + tree.Path().string() + "/res/missing.txt";
    EXPECT_FALSE(Resolve(missing));
}

TEST_F(PathResolverTest, EntriesNamingNoFileOfTheWorkFolderExtractNothing)
{
    SaverBytes saver;
    for (const char* key : {"..", ".", "x\\..", "x/.."})
        saver.AddBlob(key, "hostile", true);
    InstallSaver(saver.Finish("Saver.ini"));
    StartUp();
    const auto before = Snapshot(tree.Path().string(), {context.workFolder});

    // None of these names a file inside the work folder, including the forms with "(File) " and a
    // drive letter, so each one fails.
    for (const std::string written : {"..", ".", "x\\..", "x/..", "(File) ..", "C:.."}) {
        std::string entry = written;
        EXPECT_FALSE(Resolve(entry)) << written;
    }

    // Nothing changed outside the work folder, and nothing was extracted into it.
    EXPECT_EQ(Snapshot(tree.Path().string(), {context.workFolder}), before);
    EXPECT_EQ(FolderNames(context.workFolder), (std::vector<std::string>{"Saver.ini", "Saver.ini~", "tmp"}));
}

TEST_F(PathResolverTest, AfterAnotherEnginesExitEmptiesTheWorkFolderTheFileIsExtractedAgain)
{
    StartWithPackage({{"b.jpg", "bee"}});
    std::string entry = "b.jpg";
    ASSERT_TRUE(Resolve(entry));

    // A second engine starts and ends at once: its end empties the shared folder.
    const pid_t second = ::fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        // The child empties the shared folder and leaves with _exit, so none of the parent's
        // cleanup runs in the child.
        CleanWorkFolder(context.workFolder);
        ::_exit(0);
    }
    int status = 0;
    // The parent waits for the child, so the folder is surely empty before the next check.
    ASSERT_EQ(::waitpid(second, &status, 0), second);
    ASSERT_FALSE(Exists(context.workFolder + "b.jpg"));

    std::string again = "b.jpg";
    // The file is looked for on disk again rather than remembered as extracted, so it is extracted
    // a second time.
    EXPECT_TRUE(Resolve(again));
    EXPECT_EQ(ReadBytes(again), "bee");
}

} // namespace
} // namespace vantro
