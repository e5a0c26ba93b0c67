/*
 * Tests how start-up derives its names and folders: the saver name from the program path, the
 * builder folder from registry entries or a fallback under the program folder, and
 * PrepareStartupPaths filling a RunContext from both. The registry is a FakeRegistry whose keys
 * map is written directly. The last test uses the StartupTest fixture, whose InstallSaver sets up
 * the program folder.
 */
#include "SaverPackageFixture.h"

#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "package/StartupPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantro {
namespace {

using namespace packagetest;
namespace fs = std::filesystem;

TEST(SaverNameFromPath, CutsTheFileNameBeforeTheFirstOccurrenceOfItsExtension)
{
    // The extension is taken after the last dot of the file name, then the name is cut at that
    // extension's first occurrence. "a.scr.scr" gives "a", "my.show.scr" keeps "my.show", and dots
    // in folder names such as "/x.d/" are ignored.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/Show.scr", "Show"},       {"/x/Pictures Saver.scr", "Pictures Saver"},
        {"/x.d/Show", "Show"},         {"/x/a.scr.scr", "a"},
        {"/x/my.show.scr", "my.show"}, {"/x/.scr", ""},
        {"Show.exe", "Show"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(SaverNameFromPath(path), expected) << path;
}

class BuilderFolderTest : public testing::Test
{
protected:
    void SetString(const std::string& key, const std::string& value)
    {
        // Writes the key's unnamed value as text. Its first field is false here, while the entry
        // further down with true and 7 is a number.
        registry.keys[key][""] = {false, value, 0};
    }

    ScratchFolder tree;
    FakeRegistry registry;
    // The saver key ends in the saver name "Show" passed to FindBuilderFolder and is consulted
    // before the builder key.
    const std::string saverKey = "\\Software\\Tessoral\\Show";
    const std::string builderKey = "\\Software\\Tessoral\\VantroPro";
};

TEST_F(BuilderFolderTest, ComesFromTheSaversKeyThenTheBuildersKey)
{
    SetString(builderKey, "/opt/builder");
    // A registry value gets a trailing slash. Once the saver key exists, its value replaces the
    // builder key's.
    EXPECT_EQ(FindBuilderFolder(registry, "Show", tree.Path().string() + "/"), "/opt/builder/");
    SetString(saverKey, "/home/u/maker");
    EXPECT_EQ(FindBuilderFolder(registry, "Show", tree.Path().string() + "/"), "/home/u/maker/");
}

TEST_F(BuilderFolderTest, FallsBackToTheProgramFolderWhenTheRegistryGivesTooLittle)
{
    const std::string programs = tree.Path().string() + "/";
    const std::string fallback = programs + "qorvex/Screensaver/";
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), fallback) << "no key at all";
    EXPECT_FALSE(fs::exists(fallback)) << "the fallback is named even though it does not exist";

    SetString(builderKey, "/opt/builder");
    // Once the saver key opens, the builder key is not consulted, so a number there still leads to
    // the fallback.
    registry.keys[saverKey][""] = {true, {}, 7};
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), fallback)
        << "the saver's key opens, so the builder's is not asked; a number reads as nothing";

    SetString(saverKey, "");
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), fallback) << "an empty value";
    SetString(saverKey, "a");
    // A one-character value falls back, while the two-character "ab" below is used as given with a
    // slash added, unchecked on disk.
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), fallback) << "two characters are too few";
    SetString(saverKey, "ab");
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), "ab/") << "three are enough";

    registry.keys.clear();
    // With the registry empty, an existing folder under the fallback's parent is returned in place
    // of the fixed fallback name.
    fs::create_directories(programs + "qorvex/Zivozuzuraz Udu");
    EXPECT_EQ(FindBuilderFolder(registry, "Show", programs), programs + "qorvex/Zivozuzuraz Udu/");
}

class StartupPathsTest : public StartupTest
{
};

TEST_F(StartupPathsTest, EmptiesTheCatalogueListsAndSetsThePaths)
{
    InstallSaver("engine", "My Show.scr");
    // Leftover entries prove PrepareStartupPaths empties both lists rather than appending to them.
    context.settings.Pictures = {"left over"};
    context.settings.Web = {"left over"};

    PrepareStartupPaths(context, platform, registry);

    EXPECT_TRUE(context.settings.Pictures.empty());
    EXPECT_TRUE(context.settings.Web.empty());
    EXPECT_EQ(context.exeFolder, appFolder);
    EXPECT_EQ(context.saverName, "My Show");
    // The settings file is the program folder plus the saver name plus ".002", here "My Show.002".
    // The temporary image file also lives in the program folder.
    EXPECT_EQ(context.settingsPath, appFolder + "My Show.002");
    EXPECT_EQ(context.builderFolder, builderFolder);
    EXPECT_EQ(context.settings.TempImageFile, appFolder + "tempimagefile");
}

} // namespace
} // namespace vantro
