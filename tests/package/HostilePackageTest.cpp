// Savers built to break out of the work folder or to break the start: each
// one starts with what it can, and nothing outside the work folder changes.
#include "SaverPackageFixture.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "package/WorkFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace vantro {
namespace {

using namespace packagetest;

// The fixture adds nothing; the name only groups these tests.
class HostilePackageTest : public StartupTest
{
};

struct HostileSaver
{
    const char* label;
    // Builds the saver's bytes; tree is the test's folder (for absolute names).
    std::function<std::string(const std::string& tree)> build;
    // Whether its settings file comes through (ScrName "Hostile").
    bool settingsRead;
};

std::string Settings(const std::string& pictures)
{
    // ScrName=Hostile reaching the context proves this settings file was read.
    return "[Set]\r\nScrName=Hostile\r\n[Pictures]\r\n" + pictures;
}

// A ZIP holding `size` zeros that says it holds 100 bytes.
std::string LyingZip(const std::string& name, std::size_t size)
{
    // The member holds size zero bytes, which compress to far fewer bytes than they inflate to.
    std::string zip = Zip({{name, std::string(size, '\0')}});
    const std::uint32_t declared = 100;
    for (const char* signature : {"PK\x03\x04", "PK\x01\x02"}) {
        const std::size_t at = zip.find(signature);
        // By the ZIP format, the uncompressed size sits 22 bytes into a local file header (third
        // signature byte 3) and 24 bytes into a central directory entry (third byte 1). Both are
        // overwritten with 100; the compressed data stays whole.
        std::memcpy(zip.data() + at + (signature[2] == 3 ? 22 : 24), &declared, 4);
    }
    return zip;
}

const HostileSaver kHostileSavers[] = {
    {"settings archive with traversal and absolute member names",
     [](const std::string& tree) {
         SaverBytes saver;
         // Only Pics/Saver.ini carries settings. The other members climb out with either slash or
         // name an absolute path in the test's folder.
         return saver.Finish("Saver.ini", Zip({{"../../escape.ini", "x"},
                                               {"..\\escape2.ini", "x"},
                                               {tree + "/abs.ini", "x"},
                                               {"Pics/Saver.ini", Settings("")}}));
     },
     true},
    {"pictures whose names and blob members climb out",
     [](const std::string& tree) {
         SaverBytes saver;
         // Names climb out with backslashes, forward slashes and an absolute path. ok.jpg is the
         // control that should still resolve.
         saver.settings = Settings("..\\..\\escape.jpg=1\r\n../escape2.jpg=1\r\n(File) " + tree +
                                   "/abs.jpg=1\r\nok.jpg=1\r\n");
         saver.AddBlob("..\\..\\escape.jpg", Zip({{"../../escape.jpg", "x"}}), false);
         saver.AddBlob("escape2.jpg", Zip({{"../escape2.jpg", "x"}, {tree + "/abs2.jpg", "x"}}), false);
         saver.AddBlob("abs.jpg", "x", true);
         saver.AddBlob("ok.jpg", Zip({{"ok.jpg", "ok"}}), false);
         return saver.Finish("Saver.ini");
     },
     true},
    {"resources named outside the work folder",
     [](const std::string& tree) {
         SaverBytes saver;
         saver.settings = Settings("(Resource) ../escape.txt=1\r\n(External) " + tree + "/abs.txt=1\r\n");
         saver.AddBlob("../escape.txt", "x", true);
         saver.AddBlob(tree + "/abs.txt", "x", true);
         return saver.Finish("Saver.ini");
     },
     true},
    {"offsets that do not fit the file",
     [](const std::string&) {
         SaverBytes saver;
         saver.settings = Settings("a.jpg=1\r\nb.jpg=1\r\nc.jpg=1\r\nd.jpg=1\r\n");
         // The _1 and _2 values are negative, past the end of the file, 2147483647 (the largest
         // 32-bit signed value), and zero.
         saver.zippos = "a.jpg_1=-100\r\na.jpg_2=50\r\nb.jpg_1=500\r\nb.jpg_2=100\r\n"
                        "c.jpg_1=900\r\nc.jpg_2=2147483647\r\nd.jpg_1=0\r\nd.jpg_2=0\r\n";
         // notzip marks every picture raw, so these values are used without inflating anything.
         saver.notzip = "a.jpg=1\r\nb.jpg=1\r\nc.jpg=1\r\nd.jpg=1\r\n";
         return saver.Finish("Saver.ini");
     },
     true},
    {"a picture blob that inflates far past its declared size",
     [](const std::string&) {
         SaverBytes saver;
         saver.settings = Settings("bomb.jpg=1\r\n");
         // 4 << 20 is 4,194,304 zeros, declared as 100 bytes.
         saver.AddBlob("bomb.jpg", LyingZip("bomb.jpg", 4 << 20), false);
         return saver.Finish("Saver.ini");
     },
     true},
    {"settings name climbing out",
     [](const std::string&) {
         // The rows marked false lose their settings, so ScrName stays at the default "Screensaver
         // Setting".
         return SaverBytes().Finish("../escape.ini", Zip({{"../escape.ini", Settings("")}}));
     },
     false},
    {"settings name that is an absolute path",
     [](const std::string& tree) {
         return SaverBytes().Finish(tree + "/abs.ini", Zip({{tree + "/abs.ini", Settings("")}}));
     },
     false},
    {"no separator after the marker",
     [](const std::string&) { return SaverBytes().Finish("Saver.ini", "") + "no separator"; }, false},
    {"empty settings archive", [](const std::string&) { return SaverBytes().Finish("Saver.ini", ""); },
     false},
    {"settings archive that is no ZIP",
     [](const std::string&) { return SaverBytes().Finish("Saver.ini", std::string(4000, '\x42')); }, false},
    {"saver cut in the middle of its settings archive",
     [](const std::string&) {
         SaverBytes saver;
         saver.settings = Settings(std::string(3000, ';') + "\r\n");
         const std::string whole = saver.Finish("Saver.ini");
         // Dropping the last 200 bytes leaves the settings archive incomplete.
         return whole.substr(0, whole.size() - 200);
     },
     false},
    {"a marker and nothing else", [](const std::string&) { return std::string("#qorvex#"); }, false},
};

TEST_F(HostilePackageTest, StartsWithWhatItCanAndWritesNothingOutsideTheWorkFolder)
{
    for (const HostileSaver& hostile : kHostileSavers) {
        SCOPED_TRACE(hostile.label);
        InstallSaver(hostile.build(tree.Path().string()));
        // The work folder is made before the snapshot, so creating it does not count as a change
        // outside it.
        PrepareWorkFolder(context, platform);
        const auto before = Snapshot(tree.Path().string(), {context.workFolder});
        // The context is shared by all rows, so the settings of the previous saver are cleared
        // first.
        context.settingsFile = IniDocument();
        context.settings = SettingsRecord();

        StartUp();
        // Resolving every picture triggers the extraction on first use, which is where the blob
        // members are written.
        for (const std::string& entry : context.settings.Pictures)
            ResolveMediaEntry(context, entry);

        EXPECT_TRUE(context.packageFound);
        EXPECT_EQ(context.settings.ScrName, hostile.settingsRead ? "Hostile" : "Screensaver Setting");
        EXPECT_EQ(Snapshot(tree.Path().string(), {context.workFolder}), before);
        for (const std::string& name : FolderNames(context.workFolder))
            EXPECT_TRUE(IsPlainFileName(name)) << name;
        // bomb.jpg must not exist, which shows its extraction was stopped instead of writing the
        // inflated bytes.
        EXPECT_FALSE(Exists(context.workFolder + "bomb.jpg")) << "the bomb is stopped";
        // Emptying the folder keeps files of one row out of the next row's folder listing.
        CleanWorkFolder(context.workFolder);
    }
}

} // namespace
} // namespace vantro
