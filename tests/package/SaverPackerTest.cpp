/*
 * Runs PackSaver from a source folder of engine, settings file and blob files into app/Show.scr,
 * then opens the result with the start-up steps. The media entries are then resolved to the
 * extracted files, which must match the sources. Further tests show that a marker inside a blob is
 * refused only when it falls within the engine's search window. Every refused input must leave an
 * error message of one line and no file in app/.
 */
#include "SaverPackageFixture.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SaverPacker.h"
#include "package/SaverSettings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantro {
namespace {

using namespace packagetest;
namespace fs = std::filesystem;

class SaverPackerTest : public StartupTest
{
protected:
    SaverPackerTest()
    {
        WriteBytes(source + "engine", engine);
        // The settings list names the file a=b.jpg as "a**b.jpg". The round trip shows that the
        // packer's index uses that name too and that ResolveMediaEntry maps it back to a=b.jpg.
        WriteBytes(source + "Saver.ini", "[Set]\r\nScrName=Round trip\r\nImageSequence=0\r\n"
                                         "[Pictures]\r\na**b.jpg=1\r\nsong.mp3=1\r\n");
        for (std::size_t i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7 % 256);
        WriteBytes(source + "a=b.jpg", picture);
        WriteBytes(source + "song.mp3", song);
    }

    // The message of the failure, or empty when the saver was built.
    std::string PackFailure(const std::vector<PackBlob>& blobs, const std::string& engineName = "engine",
                            const std::string& settingsName = "Saver.ini")
    {
        try {
            // Writes straight to app/Show.scr, the folder the refusal test checks for leftovers.
            PackSaver(source + engineName, source + settingsName, blobs, out);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return {};
    }

    const std::string source = Made(tree / "source/");
    const std::string out = tree.Path().string() + "/app/Show.scr";
    const std::string engine = std::string(3000, 'E');
    std::string picture = std::string(100000, '\0');
    const std::string song = std::string("ID3") + std::string(5000, '\x55');
};

TEST_F(SaverPackerTest, ASaverPackedByTheToolOpensAndDeliversItsFiles)
{
    // The picture is stored zipped and the song raw.
    ASSERT_EQ(PackFailure({{source + "a=b.jpg", false}, {source + "song.mp3", true}}), "");
    ASSERT_EQ(ReadBytes(out).substr(0, engine.size()), engine);
    // The packed saver must carry the owner's execute permission.
    EXPECT_TRUE((fs::status(out).permissions() & fs::perms::owner_exec) != fs::perms::none);
    platform.executablePath = out;

    StartUp();

    EXPECT_TRUE(context.packageFound);
    EXPECT_EQ(context.settingsPath, context.workFolder + "Saver.ini");
    EXPECT_EQ(context.settings.ScrName, "Round trip");
    EXPECT_EQ(context.settingsFile.ReadString("notzip", "a**b.jpg", ""), "0");
    EXPECT_EQ(context.settingsFile.ReadString("notzip", "song.mp3", ""), "1");
    // The first blob starts right after the engine, at offset 3000.
    EXPECT_EQ(context.settingsFile.ReadInteger("zippos", "a**b.jpg_1", 0), std::int32_t(engine.size()));
    ASSERT_EQ(context.settings.Pictures, (std::vector<std::string>{"a**b.jpg", "song.mp3"}));
    const std::optional<std::string> pictureFile = ResolveMediaEntry(context, context.settings.Pictures[0]);
    ASSERT_TRUE(pictureFile);
    EXPECT_EQ(*pictureFile, context.workFolder + "a=b.jpg");
    EXPECT_TRUE(ReadBytes(*pictureFile) == picture);
    const std::optional<std::string> songFile = ResolveMediaEntry(context, context.settings.Pictures[1]);
    ASSERT_TRUE(songFile);
    EXPECT_TRUE(ReadBytes(*songFile) == song);
    const std::string packed = ReadBytes(out);
    // A raw blob is stored unchanged, so its bytes can be found at its recorded start.
    EXPECT_EQ(packed.find(song), std::size_t(context.settingsFile.ReadInteger("zippos", "song.mp3_1", 0)))
        << "a raw blob lies in the saver as it is";
}

TEST_F(SaverPackerTest, AMarkerInABlobIsFineOnlyOutOfTheEnginesReach)
{
    // Alone, far.bin puts its marker more than 200000 bytes before the end, outside the
    // 150000-byte window.
    WriteBytes(source + "far.bin", "#qorvex#" + std::string(200000, 'f'));
    WriteBytes(source + "near.bin", "#qorvex#");
    EXPECT_EQ(PackFailure({{source + "far.bin", true}}), "");
    // near.bin, packed last, puts a marker close to the end, within the window, and the failure
    // message names the marker.
    EXPECT_NE(PackFailure({{source + "far.bin", true}, {source + "near.bin", true}}).find("marker"),
              std::string::npos);
}

TEST_F(SaverPackerTest, RefusesWhatCouldNotBeOpenedAndLeavesNoSaver)
{
    WriteBytes(source + "empty", "");
    // The name differs from a=b.jpg only in case, so the two count as one name.
    WriteBytes(source + "A=B.JPG", "x");
    // A name starting with ';' would be lost when the settings file is read, so the packer refuses
    // it.
    WriteBytes(source + ";comment.jpg", "x");
    // The name holds "**", the separator that ends the settings name in the package.
    WriteBytes(source + "x**y.ini", "[Set]\r\n");
    const std::pair<const char*, std::string> cases[] = {
        {"missing engine", PackFailure({}, "missing")},
        {"empty engine", PackFailure({}, "empty")},
        {"missing blob", PackFailure({{source + "missing.jpg", false}})},
        {"two blobs of one name", PackFailure({{source + "a=b.jpg", false}, {source + "A=B.JPG", true}})},
        {"a blob name the settings file loses", PackFailure({{source + ";comment.jpg", false}})},
        {"a settings name holding the separator", PackFailure({}, "engine", "x**y.ini")},
        {"missing settings", PackFailure({}, "engine", "missing.ini")},
    };
    for (const auto& [label, failure] : cases) {
        EXPECT_NE(failure, "") << label;
        // Every message must fit on one line.
        EXPECT_EQ(failure.find('\n'), std::string::npos) << label;
        EXPECT_FALSE(Exists(out)) << label;
        // Not even a partly written or temporary file may remain in app/.
        EXPECT_EQ(FolderNames(appFolder), std::vector<std::string>{}) << label << ": no half-written file";
    }
}

} // namespace
} // namespace vantro
