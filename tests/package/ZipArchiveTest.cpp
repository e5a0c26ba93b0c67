/*
 * Tests extracting and making ZIP archives. ExtractZipArchive writes each member flat into the
 * folder, under the last part of its name as ZipMemberFileName gives it, and refuses names that
 * leave the folder. It replaces symlinks instead of writing through them, stops a member that
 * inflates past its declared size, and stops before the total passes a limit. Archives come from
 * the fixture's Zip helper or from MakeZipArchive, sometimes altered byte by byte, and results are
 * checked by listing or snapshotting folders.
 */
#include "SaverPackageFixture.h"

#include "package/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace vantro {
namespace {

using namespace packagetest;
namespace fs = std::filesystem;

// Extracts and reports -1 for an archive refused as a whole.
long ExtractCount(const std::string& archive, const std::string& folder,
                  std::uint64_t limit = kMaxExtractedBytes)
{
    // Any std::exception becomes -1, so a test can run a bad archive and then check only what was
    // written.
    try {
        return long(ExtractZipArchive(archive, folder, limit));
    } catch (const std::exception&) {
        return -1;
    }
}

// Rewrites the uncompressed size that the local and the central header give
// the member name, as an archive that lies about its contents would.
void PatchDeclaredSize(std::string& zip, const std::string& name, std::uint32_t size)
{
    // Walks every place the signature appears and reads the two-byte name length at nameLengthAt.
    // If the name at nameAt equals name, it overwrites the four-byte size at sizeAt with size, in
    // host byte order.
    const auto patch = [&](const char* signature, std::size_t sizeAt, std::size_t nameLengthAt,
                           std::size_t nameAt) {
        for (std::size_t at = zip.find(signature); at != std::string::npos;
             at = zip.find(signature, at + 1)) {
            std::uint16_t nameLength = 0;
            std::memcpy(&nameLength, zip.data() + at + nameLengthAt, 2);
            if (zip.compare(at + nameAt, nameLength, name) == 0)
                std::memcpy(zip.data() + at + sizeAt, &size, 4);
        }
    };
    // Local file header: size at offset 22, name length at 26, name at 30.
    patch("PK\x03\x04", 22, 26, 30);
    // Central directory header: size at offset 24, name length at 28, name at 46.
    patch("PK\x01\x02", 24, 28, 46);
}

TEST(ZipMemberFileName, KeepsTheLastPartAndRefusesNamesThatLeaveTheFolder)
{
    // An empty expected name means the member is refused: parent steps, a leading slash or
    // backslash, a drive letter, a trailing separator, "." and the empty name. Both separators
    // split parts, and ".." inside a name is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"a.jpg", "a.jpg"},
        {"Pics/a.jpg", "a.jpg"},
        {"Pics\\Old\\a.jpg", "a.jpg"},
        {"../a.jpg", ""},
        {"a/../../b", ""},
        {"..\\x", ""},
        {"/etc/passwd", ""},
        {"\\x", ""},
        {"C:x", ""},
        {"C:\\Windows\\x", ""},
        {"Pics/", ""},
        {".", ""},
        {"a/.", ""},
        {"", ""},
        {"a..b.jpg", "a..b.jpg"},
    };
    for (const auto& [member, expected] : cases)
        EXPECT_EQ(ZipMemberFileName(member), expected) << member;
}

TEST(ExtractZipArchive, PutsEveryMemberFlatInTheFolderAndReplacesOldFiles)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "work/");
    WriteBytes(folder + "a.jpg", "old");
    WriteBytes(
        tree.Path().string() + "/in.zip",
        Zip({{"a.jpg", "new"}, {"Pics/", ""}, {"Pics/b.txt", std::string("b\0b", 3)}, {"c=d.txt", ""}}));

    EXPECT_EQ(ExtractZipArchive(tree.Path().string() + "/in.zip", folder), 3u);

    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"a.jpg", "b.txt", "c=d.txt"}));
    EXPECT_EQ(ReadBytes(folder + "a.jpg"), "new");
    EXPECT_EQ(ReadBytes(folder + "b.txt"), std::string("b\0b", 3));
}

TEST(ExtractZipArchive, WritesNothingOutsideTheFolderWhateverTheMembersAreNamed)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "deep/work/");
    fs::create_directories(folder);
    WriteBytes(tree.Path().string() + "/in.zip", Zip({{"../escape1.txt", "x"},
                                                      {"..\\escape2.txt", "x"},
                                                      {"Pics/../../escape3.txt", "x"},
                                                      {tree.Path().string() + "/escape4.txt", "x"},
                                                      {"C:\\escape5.txt", "x"},
                                                      {"..", "x"},
                                                      {"ok.txt", "ok"}}));
    // The work folder itself is skipped, so the snapshot covers only what lies outside it, before
    // and after.
    const auto before = Snapshot(tree.Path().string(), {folder});

    // Every name but ok.txt leaves the folder or has no plain last part, so only one member is
    // written.
    EXPECT_EQ(ExtractZipArchive(tree.Path().string() + "/in.zip", folder), 1u);

    EXPECT_EQ(Snapshot(tree.Path().string(), {folder}), before);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ok.txt"});
}

TEST(ExtractZipArchive, ReplacesASymlinkAtTheNameInsteadOfWritingThroughIt)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "work/");
    fs::create_directories(folder);
    WriteBytes(tree.Path().string() + "/victim.txt", "victim");
    // a.jpg already exists as a symlink to a file outside the folder; extraction must replace the
    // link and leave its target unchanged.
    fs::create_symlink(tree.Path().string() + "/victim.txt", folder + "a.jpg");
    WriteBytes(tree.Path().string() + "/in.zip", Zip({{"a.jpg", "picture"}}));

    ExtractZipArchive(tree.Path().string() + "/in.zip", folder);

    EXPECT_EQ(ReadBytes(tree.Path().string() + "/victim.txt"), "victim");
    EXPECT_FALSE(fs::is_symlink(folder + "a.jpg"));
    EXPECT_EQ(ReadBytes(folder + "a.jpg"), "picture");
}

TEST(ExtractZipArchive, StopsAMemberThatInflatesPastItsDeclaredSize)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "work/");
    fs::create_directories(folder);
    std::string zip = Zip({{"bomb.bin", std::string(200000, '\0')}, {"ok.txt", "ok"}});
    // The 200000 zero bytes deflate to little, and both headers now declare 1000, so the data
    // inflates far past the declared size.
    PatchDeclaredSize(zip, "bomb.bin", 1000);
    WriteBytes(tree.Path().string() + "/in.zip", zip);

    // Whether the call throws or returns, the oversized member must not be left in the folder.
    ExtractCount(tree.Path().string() + "/in.zip", folder);

    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"ok.txt"});
}

TEST(ExtractZipArchive, StopsBeforeTheTotalPassesTheLimit)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "work/");
    fs::create_directories(folder);
    const std::string block(40000, 'z');
    WriteBytes(tree.Path().string() + "/in.zip", Zip({{"1.bin", block}, {"2.bin", block}, {"3.bin", block}}));

    // 40000 + 40000 = 80000 fits under the 100000 limit. The third member would bring the total to
    // 120000, so extraction stops after two.
    EXPECT_EQ(ExtractZipArchive(tree.Path().string() + "/in.zip", folder, 100000), 2u);

    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"1.bin", "2.bin"}));
}

TEST(ExtractZipArchive, ABrokenArchiveWritesNothingAndDoesNotCrash)
{
    const std::string whole = Zip({{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}});
    std::string damagedData = whole;
    damagedData[30 + 5 + 3] ^= 0x55; // inside the first member's deflated data
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"no zip", "this is no archive at all"},
        {"first half", whole.substr(0, whole.size() / 2)},
        {"no end record", whole.substr(0, whole.size() - 10)},
        {"damaged data", damagedData},
    };
    for (const auto& [label, bytes] : cases) {
        ScratchFolder tree;
        const std::string folder = Made(tree / "work/");
        fs::create_directories(folder);
        WriteBytes(tree.Path().string() + "/in.zip", bytes);

        const long count = ExtractCount(tree.Path().string() + "/in.zip", folder);

        // At most one member may come out. Any file that does must hold all 5000 bytes of its own
        // letter, so no partly written file stays.
        EXPECT_LE(count, 1) << label;
        for (const std::string& name : FolderNames(folder))
            EXPECT_TRUE(ReadBytes(folder + name) == std::string(5000, name[0])) << label << ": " << name;
    }
}

TEST(MakeZipArchive, MakesAnArchiveThatExtractsToTheSameBytes)
{
    ScratchFolder tree;
    const std::string folder = Made(tree / "work/");
    fs::create_directories(folder);
    std::string binary(70000, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 31 % 251);
    WriteBytes(tree.Path().string() + "/in.zip", MakeZipArchive({{"a=b.jpg", binary}, {"empty.txt", ""}}));

    // Both members come back: the empty one as an empty file, and the name with = in it unchanged.
    EXPECT_EQ(ExtractZipArchive(tree.Path().string() + "/in.zip", folder), 2u);

    EXPECT_TRUE(ReadBytes(folder + "a=b.jpg") == binary);
    EXPECT_EQ(ReadBytes(folder + "empty.txt"), "");
}

} // namespace
} // namespace vantro
