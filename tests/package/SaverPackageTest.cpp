/*
 * Checks how a saver finds and opens its package. The marker must lie in the last 150000 bytes,
 * and without a package the settings file is read from beside the saver. A saver named with a
 * final .exe runs as a program. Zipped and raw blobs are extracted into the work folder, each with
 * a "~" copy, while bad offsets and unsafe target names write nothing. The MPEG decoder is taken
 * from the system folder or the package. Savers are built with SaverBytes and run through the
 * StartupTest fixture.
 */
#include "SaverPackageFixture.h"

#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupPaths.h"
#include "package/WorkFolder.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

using namespace packagetest;

class SaverPackageTest : public StartupTest
{
protected:
    // A package of Saver.ini naming the saver "Packed", plus the blobs given.
    SaverBytes Package()
    {
        // The default engine of 1000 'E' bytes, with no blobs yet.
        SaverBytes saver;
        // "Packed" tells this settings file apart from the "Beside" file some tests also write.
        saver.settings = "[Set]\r\nScrName=Packed\r\n";
        return saver;
    }
};

TEST(FindPackage, TakesTheFirstMarkerAndTheNameUpToTheFirstSeparator)
{
    const PackageTail none = FindPackage("engine bytes only");
    EXPECT_FALSE(none.found);

    // Only the first marker counts, and the name stops at the first "**". Everything after that is
    // the archive, even text that contains another marker.
    const PackageTail whole = FindPackage("engine#qorvex#Saver.ini**PK..#qorvex#x**y");
    EXPECT_TRUE(whole.found);
    EXPECT_EQ(whole.settingsName, "Saver.ini");
    EXPECT_EQ(whole.archive, "PK..#qorvex#x**y");

    // A marker with no "**" after it is still found, but the name and archive stay empty.
    const PackageTail noSeparator = FindPackage("engine#qorvex#Saver.ini PK..");
    EXPECT_TRUE(noSeparator.found);
    EXPECT_EQ(noSeparator.settingsName, "");
    EXPECT_EQ(noSeparator.archive, "");
}

TEST_F(SaverPackageTest, WithoutAPackageTheSettingsFileLiesBesideTheSaver)
{
    InstallSaver(std::string(3000, 'E'));
    // The file beside the saver has the saver's name with the extension ".002".
    WriteBytes(appFolder + "Show.002", "[Set]\r\nScrName=Beside\r\n");

    StartUp();

    EXPECT_FALSE(context.packageFound);
    EXPECT_FALSE(context.runAsProgram);
    EXPECT_FALSE(context.saverFile.IsOpen());
    EXPECT_EQ(context.settingsPath, appFolder + "Show.002");
    EXPECT_EQ(context.settings.ScrName, "Beside");
    EXPECT_EQ(context.exeFolder, appFolder);
    // The saver's name is its file name without the extension.
    EXPECT_EQ(context.saverName, "Show");
    // Without a package, the temporary picture lies in the saver's own folder.
    EXPECT_EQ(context.settings.TempImageFile, appFolder + "tempimagefile");
}

TEST_F(SaverPackageTest, APackageUnpacksItsSettingsFileIntoTheWorkFolder)
{
    InstallSaver(Package().Finish("Saver.ini"));
    WriteBytes(appFolder + "Show.002", "[Set]\r\nScrName=Beside\r\n");

    StartUp();

    EXPECT_TRUE(context.packageFound);
    EXPECT_TRUE(context.saverFile.IsOpen());
    EXPECT_EQ(context.settingsName, "Saver.ini");
    EXPECT_EQ(context.settingsPath, context.workFolder + "Saver.ini");
    // After start-up the work folder holds the unpacked settings file, its "~" copy and a tmp
    // folder.
    EXPECT_EQ(FolderNames(context.workFolder), (std::vector<std::string>{"Saver.ini", "Saver.ini~", "tmp"}));
    EXPECT_EQ(context.settings.ScrName, "Packed");
}

TEST_F(SaverPackageTest, RunsAsAProgramWhenTheSaverFileEndsInExe)
{
    // The extension is matched without regard to case, and only the last one counts, so
    // "Show.exe.scr" is no program.
    const std::pair<const char*, bool> cases[] = {
        {"Show.exe", true},  {"Show.EXE", true},      {"Show.Exe", true},
        {"Show.scr", false}, {"Show.exe.scr", false}, {"Show", false},
    };
    for (const auto& [name, expected] : cases) {
        // The same context is reused without StartUp, so each OpenSaverPackage call must set both
        // flags afresh for these expectations to hold.
        InstallSaver(Package().Finish("Saver.ini"), name);
        OpenSaverPackage(context, platform);
        EXPECT_TRUE(context.packageFound) << name;
        EXPECT_EQ(context.runAsProgram, expected) << name;
    }
    InstallSaver(std::string(2000, 'E'), "Plain.exe");
    OpenSaverPackage(context, platform);
    EXPECT_FALSE(context.runAsProgram) << "an .exe without a package is no program";
}

TEST_F(SaverPackageTest, LooksForTheMarkerOnlyInTheLast150000Bytes)
{
    SaverBytes saver = Package();
    const std::string packaged = saver.Finish("Saver.ini");
    // tail runs from the marker to the end, since the default engine is exactly 1000 bytes.
    const std::string tail = packaged.substr(1000);

    // The padding puts the marker's first byte 150001 bytes from the end of the file.
    InstallSaver(packaged + std::string(150000 - tail.size() + 1, 'B'));
    OpenSaverPackage(context, platform);
    EXPECT_FALSE(context.packageFound) << "the marker lies one byte too far from the end";

    // Here the marker starts exactly 150000 bytes from the end.
    InstallSaver(packaged + std::string(150000 - tail.size(), 'B'));
    OpenSaverPackage(context, platform);
    EXPECT_TRUE(context.packageFound) << "the marker lies just within reach";

    InstallSaver("#qorvex#S.ini**");
    OpenSaverPackage(context, platform);
    EXPECT_TRUE(context.packageFound) << "a file shorter than the search is searched whole";
}

TEST_F(SaverPackageTest, ExtractsAZippedBlobAndKeepsItsCopy)
{
    SaverBytes saver = Package();
    // The stored blob is itself a ZIP holding a.jpg. Raw is false, so it is unzipped on
    // extraction.
    saver.AddBlob("a.jpg", Zip({{"a.jpg", "picture"}}), false);
    InstallSaver(saver.Finish("Saver.ini"));
    StartUp();

    // The arguments are the blob's key, then the file name to write in the work folder.
    ExtractBlob(context, "a.jpg", "a.jpg");

    EXPECT_EQ(ReadBytes(context.workFolder + "a.jpg"), "picture");
    EXPECT_TRUE(Exists(context.workFolder + "a.jpg~"));
}

TEST_F(SaverPackageTest, CopiesARawBlobByteForByte)
{
    // The data opens like a ZIP local header, yet it must come out unchanged because the blob is
    // marked raw.
    const std::string bytes =
        std::string("PK\x03\x04", 4) + std::string(5, '\0') + std::string(70000, '\x7f');
    SaverBytes saver = Package();
    saver.AddBlob("song.mp3", bytes, true);
    InstallSaver(saver.Finish("Saver.ini"));
    StartUp();

    ExtractBlob(context, "song.mp3", "song.mp3");

    // The comparison uses EXPECT_TRUE so that a mismatch does not print 70000 bytes.
    EXPECT_TRUE(ReadBytes(context.workFolder + "song.mp3") == bytes);
    EXPECT_TRUE(ReadBytes(context.workFolder + "song.mp3~") == bytes);
}

TEST_F(SaverPackageTest, ExtractsNothingForABlobWhoseOffsetsDoNotFitTheFile)
{
    SaverBytes probe = Package();
    // Size() is 1000 here, so end is 1020, just past the 20 bytes appended below.
    const std::size_t end = probe.Size() + 20; // where a 20-byte blob would end
    // Between them the cases show that only positive offsets with a start below the end, both
    // inside the file, are taken. Anything else must extract nothing and throw nothing.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"first zero", "a.txt_1=0\r\na.txt_2=10\r\n"},
        {"second zero", "a.txt_1=10\r\na.txt_2=0\r\n"},
        {"negative", "a.txt_1=-5\r\na.txt_2=10\r\n"},
        {"inverted", "a.txt_1=20\r\na.txt_2=10\r\n"},
        {"empty", "a.txt_1=10\r\na.txt_2=10\r\n"},
        {"past the end", "a.txt_1=10\r\na.txt_2=2000000000\r\n"},
        {"beyond the end", "a.txt_1=1999999990\r\na.txt_2=2000000000\r\n"},
        {"not numbers", "a.txt_1=start\r\na.txt_2=" + std::to_string(end) + "\r\n"},
    };
    for (const auto& [label, index] : cases) {
        SaverBytes saver = Package();
        // The 20 bytes have no index of their own. The index lines come only from the case.
        saver.Append(std::string(20, 'r'));
        saver.zippos = index;
        saver.notzip = "a.txt=1\r\n";
        InstallSaver(saver.Finish("Saver.ini"));
        // The settings file is opened only once per context (see OpensTheFileOnlyOnce), so it is
        // reset to let each case's saver supply its own index.
        context.settingsFile = IniDocument();
        StartUp();

        EXPECT_NO_THROW(ExtractBlob(context, "a.txt", "a.txt")) << label;

        EXPECT_FALSE(Exists(context.workFolder + "a.txt")) << label;
        EXPECT_FALSE(Exists(context.workFolder + "a.txt~")) << label;
        // Empties the work folder so the next case starts without files.
        CleanWorkFolder(context.workFolder);
    }
}

TEST_F(SaverPackageTest, RefusesATargetThatIsNoPlainFileName)
{
    SaverBytes saver = Package();
    saver.AddBlob("a.txt", "text", true);
    InstallSaver(saver.Finish("Saver.ini"));
    StartUp();
    // Takes a picture of the whole tree apart from the work folder, so any write outside it would
    // change the picture.
    const auto before = Snapshot(tree.Path().string(), {context.workFolder});

    // Covers a parent step, an absolute path, a subfolder, the dot names and an empty name.
    for (const char* target : {"../a.txt", "/a.txt", "sub/a.txt", "..", ".", ""})
        ExtractBlob(context, "a.txt", target);

    EXPECT_EQ(Snapshot(tree.Path().string(), {context.workFolder}), before);
    EXPECT_EQ(FolderNames(context.workFolder), (std::vector<std::string>{"Saver.ini", "Saver.ini~", "tmp"}));
}

TEST_F(SaverPackageTest, TheMpegDecoderComesFromThePackageIntoTheWorkFolderOnly)
{
    // Before StartUp the context has no package, so nothing is extracted and the empty result
    // leaves the system's decoder to serve.
    EXPECT_EQ(ProvideMpegDecoder(context), "") << "without a package the system's decoder serves";

    SaverBytes saver = Package();
    saver.AddBlob(kMpegDecoderName, "decoder", true);
    InstallSaver(saver.Finish("Saver.ini"));
    StartUp();
    EXPECT_EQ(ProvideMpegDecoder(context), context.workFolder + kMpegDecoderName);
    EXPECT_EQ(ReadBytes(context.workFolder + kMpegDecoderName), "decoder");
    // Extracting the decoder leaves the system folder untouched.
    EXPECT_TRUE(FolderNames(context.systemFolder).empty());

    WriteBytes(context.systemFolder + kMpegDecoderName, "installed");
    CleanWorkFolder(context.workFolder);
    // Once the system folder holds a decoder, that one is used and nothing is extracted again,
    // even though the package still has one.
    EXPECT_EQ(ProvideMpegDecoder(context), context.systemFolder + kMpegDecoderName);
    EXPECT_FALSE(Exists(context.workFolder + kMpegDecoderName));
}

} // namespace
} // namespace vantro
