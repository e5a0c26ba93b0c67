/*
 * Tests how StartUp turns a saver's settings into the entry lists of context.settings (Pictures,
 * Music, Flash, Video, Web) and extracts resource entries. Settings come either from a Show.002
 * file written beside the engine, or from a package that SaverBytes builds and InstallPackage
 * installs. A saver is always installed before StartUp, and a test that starts again within one
 * run resets settingsFile first. StripPrefix, which these lists rely on for their "(Kind) "
 * prefixes, is tested on its own.
 */
#include "SaverPackageFixture.h"

#include "package/MediaCatalogue.h"
#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "package/WorkFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantro {
namespace {

using namespace packagetest;
using Names = std::vector<std::string>;

// Every blob is added raw, so extraction writes the given bytes unchanged.
class MediaCatalogueTest : public StartupTest
{
protected:
    // A saver whose settings file is settings, with the blobs given (raw).
    void InstallPackage(const std::string& settings,
                        const std::vector<std::pair<std::string, std::string>>& blobs)
    {
        SaverBytes saver;
        saver.settings = settings;
        for (const auto& [key, bytes] : blobs)
            saver.AddBlob(key, bytes, true);
        InstallSaver(saver.Finish("Saver.ini"));
    }
};

TEST_F(MediaCatalogueTest, ListsTheEnabledKeysOfEachSectionUnchangedAndInOrder)
{
    InstallSaver("engine");
    WriteBytes(appFolder + "Show.002",
               "[Set]\r\nImageSequence=0\r\n"
               "[Pictures]\r\na.jpg=1\r\nb.jpg=0\r\nc.jpg=yes\r\n(File) C:\\P\\d**e.jpg=\r\n"
               "[Music]\r\nsong.mp3=1\r\n"
               "[Web]\r\n(URL) http://x/?a**1=1\r\n"
               "[Video]\r\n");

    StartUp();

    // "0" leaves b.jpg out, while "yes" and an empty value are both listed. The "**" in a name
    // stays as written, and the text after the last "=" is the value.
    EXPECT_EQ(context.settings.Pictures, (Names{"a.jpg", "c.jpg", "(File) C:\\P\\d**e.jpg"}));
    EXPECT_EQ(context.settings.Music, Names{"song.mp3"});
    // A missing [Flash] section and an empty [Video] section both give empty lists.
    EXPECT_TRUE(context.settings.Flash.empty());
    EXPECT_TRUE(context.settings.Video.empty());
    // The "(URL) " prefix and "**" stay in the listed entry; only the "=1" value is dropped.
    EXPECT_EQ(context.settings.Web, Names{"(URL) http://x/?a**1"});
}

TEST_F(MediaCatalogueTest, ExtractsResourcesAtStartWithAPackageAndNeverListsThem)
{
    InstallPackage("[Set]\r\nImageSequence=0\r\n"
                   "[Pictures]\r\n(Resource) readme.txt=1\r\na.jpg=1\r\n(External) x**y.txt=1\r\n"
                   "(Resource) off.txt=0\r\n",
                   {{"readme.txt", "read me"}, {"x**y.txt", "external"}, {"off.txt", "off"}});

    StartUp();

    // Resource and external entries are extracted but left out of the list, so only a.jpg remains.
    EXPECT_EQ(context.settings.Pictures, Names{"a.jpg"});
    EXPECT_EQ(ReadBytes(context.workFolder + "readme.txt"), "read me");
    // The "**" in the key comes out as "=" in the extracted file's name.
    EXPECT_EQ(ReadBytes(context.workFolder + "x=y.txt"), "external");
    EXPECT_FALSE(Exists(context.workFolder + "off.txt")) << "a disabled resource is not extracted";
    EXPECT_FALSE(Exists(context.workFolder + "a.jpg")) << "pictures wait for their first use";
}

TEST_F(MediaCatalogueTest, IgnoresResourcesWithoutAPackage)
{
    InstallSaver("engine");
    WriteBytes(appFolder + "Show.002", "[Pictures]\r\n(Resource) readme.txt=1\r\n");

    StartUp();

    EXPECT_TRUE(context.settings.Pictures.empty());
    // Without a package the resource is skipped, and the work folder holds only tmp.
    EXPECT_EQ(FolderNames(context.workFolder), Names{"tmp"});
}

TEST_F(MediaCatalogueTest, SkipsResourcesNamedOutsideTheWorkFolderAndGoesOn)
{
    const std::string absolute = tree.Path().string() + "/abs.txt";
    InstallPackage(
        "[Set]\r\nImageSequence=0\r\n[Pictures]\r\n"
        "(Resource) ..\\escape1.txt=1\r\n(Resource) ../escape2.txt=1\r\n(Resource) sub/evil.txt=1\r\n"
        "(Resource) " +
            absolute + "=1\r\n(Resource) ..=1\r\n(Resource) .=1\r\na.jpg=1\r\n",
        {{"..\\escape1.txt", "x"},
         {"../escape2.txt", "x"},
         {"sub/evil.txt", "x"},
         {absolute, "x"},
         {"..", "x"},
         {".", "x"}});
    // The work folder is made before the snapshot so that its creation is not counted.
    PrepareWorkFolder(context, platform);
    const auto before = Snapshot(tree.Path().string(), {context.workFolder});

    StartUp();

    EXPECT_EQ(Snapshot(tree.Path().string(), {context.workFolder}), before);
    // Every escaping name was skipped, yet the entries after them were still read, as a.jpg shows.
    EXPECT_EQ(FolderNames(context.workFolder), (Names{"Saver.ini", "Saver.ini~", "tmp"}));
    EXPECT_EQ(context.settings.Pictures, Names{"a.jpg"});
}

TEST_F(MediaCatalogueTest, ShufflesAtStartOnlyTheListsWhoseOrderIs2)
{
    std::string section;
    Names inOrder;
    // Sixty entries make a shuffle that leaves the order unchanged practically impossible (a
    // chance of 1 in 60!).
    for (int i = 0; i < 60; ++i) {
        inOrder.push_back(std::to_string(i) + ".jpg");
        section += inOrder.back() + "=1\r\n";
    }
    for (const int sequence : {0, 1, 2}) {
        InstallSaver("engine");
        WriteBytes(appFolder + "Show.002", "[Set]\r\nImageSequence=" + std::to_string(sequence) +
                                               "\r\nFlashSequence=2\r\n[Pictures]\r\n" + section +
                                               "[Music]\r\n" + section + "[Flash]\r\n" + section);
        // The document from the previous round is cleared so its settings do not carry over.
        context.settingsFile = IniDocument();

        StartUp();

        EXPECT_EQ(context.settings.Music, inOrder) << "music is never shuffled here";
        Names flash = context.settings.Flash;
        // FlashSequence is 2 in every round, so Flash is shuffled in each one.
        EXPECT_NE(flash, inOrder);
        std::sort(flash.begin(), flash.end());
        Names sorted = inOrder;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(flash, sorted) << "a shuffle keeps every entry once";
        // Pictures is shuffled only in the round where ImageSequence is 2.
        if (sequence == 2)
            EXPECT_NE(context.settings.Pictures, inOrder);
        else
            EXPECT_EQ(context.settings.Pictures, inOrder) << "sequence " << sequence;
    }
}

TEST(StripPrefix, RemovesAPrefixThatIsThereAndRewritesOnRequest)
{
    std::string entry = "(File) a.jpg";
    // When rewrite is false, the stripped rest is returned and the entry is left unchanged.
    EXPECT_EQ(StripPrefix(entry, "(File) ", false), "a.jpg");
    EXPECT_EQ(entry, "(File) a.jpg");
    // A prefix that is absent returns the whole entry, even when rewrite is requested.
    EXPECT_EQ(StripPrefix(entry, "(URL) ", true), "(File) a.jpg");
    EXPECT_EQ(entry, "(File) a.jpg");
    // When rewrite is true and the prefix matches, the entry itself is shortened in place.
    EXPECT_EQ(StripPrefix(entry, "(File) ", true), "a.jpg");
    EXPECT_EQ(entry, "a.jpg");
    std::string lower = "(file) a.jpg";
    EXPECT_EQ(StripPrefix(lower, "(File) ", true), "(file) a.jpg") << "the letter case must match";
}

} // namespace
} // namespace vantro
