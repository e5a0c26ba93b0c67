/*
 * Tests IniDocument: how it parses the settings dialect, lists and finds keys, writes values back
 * into sections, and saves to and loads from disk. Each test starts from a fresh document, filled
 * with SetText or Load, then reads, writes or saves. A table of read cases goes through the Read
 * helper, which turns string, integer and Boolean reads into strings so one expected column covers
 * all three. The file tests check that a failed Save throws std::system_error, leaves the old
 * file's bytes unchanged and leaves no other file in the folder.
 */
#include "package/TestFiles.h"

#include "package/IniDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vantro {
namespace {

using test::FileSizeLimit;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// Chooses which IniDocument reader a table case goes through.
enum class As { String, Integer, Boolean };

struct ReadCase
{
    const char* what;
    std::string text;
    const char* section;
    const char* key;
    As as;
    const char* fallback; // "1"/"0" for Booleans, a number for integers
    std::string expected;
};

// Integer results come back through std::to_string and Booleans as "1" or "0". An integer fallback
// is parsed with std::stoi, and a Boolean fallback is true only for "1".
std::string Read(const IniDocument& file, const ReadCase& c)
{
    switch (c.as) {
    case As::String:
        return file.ReadString(c.section, c.key, c.fallback);
    case As::Integer:
        return std::to_string(file.ReadInteger(c.section, c.key, std::stoi(c.fallback)));
    case As::Boolean:
        return file.ReadBool(c.section, c.key, std::string(c.fallback) == "1") ? "1" : "0";
    }
    // Reached only by an As value outside the three enumerators.
    return {};
}

TEST(SettingsFileTest, ReadsTheDialect)
{
    // Integers accept an optional sign and decimal, or hex after 0x, 0X or $. At most eight hex
    // digits are read, wrapping into a signed 32-bit value, so $FFFFFFFF gives -1. Anything else
    // falls back to 3: a bare prefix, a bare sign, an empty value, junk, a leading blank, or more
    // than 2147483647. Booleans are integers: nonzero is true, and an unparsable "yes" yields the
    // default.
    const ReadCase cases[] = {
        // Integers.
        {"decimal", "[Set]\nN=42", "Set", "N", As::Integer, "3", "42"},
        {"negative", "[Set]\nN=-42", "Set", "N", As::Integer, "3", "-42"},
        {"plus sign", "[Set]\nN=+42", "Set", "N", As::Integer, "3", "42"},
        {"0x hex", "[Set]\nN=0x10", "Set", "N", As::Integer, "3", "16"},
        {"0X hex", "[Set]\nN=0X1f", "Set", "N", As::Integer, "3", "31"},
        {"dollar hex", "[Set]\nN=$1F", "Set", "N", As::Integer, "3", "31"},
        {"hex wraps to signed", "[Set]\nN=$FFFFFFFF", "Set", "N", As::Integer, "3", "-1"},
        {"hex too long", "[Set]\nN=$100000000", "Set", "N", As::Integer, "3", "3"},
        {"0x alone", "[Set]\nN=0x", "Set", "N", As::Integer, "3", "3"},
        {"dollar alone", "[Set]\nN=$", "Set", "N", As::Integer, "3", "3"},
        {"0x junk", "[Set]\nN=0xZ", "Set", "N", As::Integer, "3", "3"},
        {"sign alone", "[Set]\nN=-", "Set", "N", As::Integer, "3", "3"},
        {"empty value", "[Set]\nN=", "Set", "N", As::Integer, "3", "3"},
        {"trailing junk", "[Set]\nN=5x", "Set", "N", As::Integer, "3", "3"},
        {"leading blank", "[Set]\nN= 5", "Set", "N", As::Integer, "3", "3"},
        {"largest", "[Set]\nN=2147483647", "Set", "N", As::Integer, "3", "2147483647"},
        {"smallest", "[Set]\nN=-2147483648", "Set", "N", As::Integer, "3", "-2147483648"},
        {"overflow", "[Set]\nN=2147483648", "Set", "N", As::Integer, "3", "3"},
        {"huge", "[Set]\nN=99999999999999999999999", "Set", "N", As::Integer, "3", "3"},
        // Booleans go through integers.
        {"two is true", "[Set]\nB=2", "Set", "B", As::Boolean, "0", "1"},
        {"zero is false", "[Set]\nB=0", "Set", "B", As::Boolean, "1", "0"},
        {"yes is the default (true)", "[Set]\nB=yes", "Set", "B", As::Boolean, "1", "1"},
        {"yes is the default (false)", "[Set]\nB=yes", "Set", "B", As::Boolean, "0", "0"},
        {"hex Boolean", "[Set]\nB=$0", "Set", "B", As::Boolean, "1", "0"},
        // Keys and values.
        {"value keeps its = signs", "[Set]\nK=a=b", "Set", "K", As::String, "?", "a=b"},
        {"empty value is a value", "[Set]\nK=", "Set", "K", As::String, "?", ""},
        {"blanks around = do not match", "[Set]\nImageInterval = 5", "Set", "ImageInterval", As::Integer, "3",
         "3"},
        {"the key with its blank matches", "[Set]\nK = v", "Set", "K ", As::String, "?", " v"},
        {"key case", "[Set]\nimageinterval=7", "Set", "ImageInterval", As::Integer, "3", "7"},
        {"empty key", "[Set]\n=v", "Set", "", As::String, "?", "v"},
        {"line without = is no key", "[Set]\nK", "Set", "K", As::String, "?", "?"},
        {"missing key", "[Set]\nA=1", "Set", "B", As::String, "?", "?"},
        {"missing section", "[Set]\nA=1", "Caption", "A", As::String, "?", "?"},
        // Sections.
        {"set in lower case", "[set]\nN=9", "Set", "N", As::Integer, "3", "9"},
        {"SET in upper case", "[SET]\nN=9", "Set", "N", As::Integer, "3", "9"},
        {"name kept unchanged", "[ Set ]\nN=9", " set ", "N", As::Integer, "3", "9"},
        {"blank after ] is no header", "[Set]\nN=1\n[Caption] \nN=2", "Set", "N", As::Integer, "3", "1"},
        {"empty section name", "[]\nN=4", "", "N", As::Integer, "3", "4"},
        {"[ alone is an ordinary line", "[Set]\n[\nN=5", "Set", "N", As::Integer, "3", "5"},
        {"] alone is an ordinary line", "[Set]\n]\nN=5", "Set", "N", As::Integer, "3", "5"},
        {"first duplicate key wins", "[Set]\nN=1\nn=2", "Set", "N", As::Integer, "3", "1"},
        {"first duplicate section wins", "[Set]\nN=1\n[Caption]\n[set]\nN=2\nM=3", "Set", "N", As::Integer,
         "9", "1"},
        {"later duplicate section is not read", "[Set]\nN=1\n[set]\nM=3", "Set", "M", As::Integer, "9", "9"},
        {"comment line", "[Set]\n;N=1\nN=2", "Set", "N", As::Integer, "3", "2"},
        {"comment key is not a key", "[Set]\n;N=1", "Set", ";N", As::Integer, "3", "3"},
        {"blank lines", "\n\n[Set]\n\n\nN=2\n\n", "Set", "N", As::Integer, "3", "2"},
        {"lines before the first section", "N=1\n[Set]\nM=2", "Set", "N", As::Integer, "3", "3"},
        // Line ends: CR LF, LF and a lone CR all end a line.
        {"CR LF value", "[Set]\r\nK=v\r\n", "Set", "K", As::String, "?", "v"},
        {"CR LF header", "[Set]\r\nN=7\r\n", "Set", "N", As::Integer, "3", "7"},
        {"lone CR", "[Set]\rN=7\r", "Set", "N", As::Integer, "3", "7"},
        {"UTF-8 mark before the first header", "\xEF\xBB\xBF[Set]\r\nN=7\r\n", "Set", "N", As::Integer, "3",
         "7"},
        {"NUL is an ordinary byte", std::string("[Set]\nK=a\0b", 11), "Set", "K", As::String, "?",
         std::string("a\0b", 3)},
    };
    // Keys and sections match case-insensitively but otherwise byte for byte, so "K " matches "K =
    // v" and reads " v". A header is "[" at the line start and "]" at its end. Only the first
    // section of a name is read, and only the first key of a name within it. Lines before any
    // header belong to no section. A leading UTF-8 mark is skipped, and CR, LF and CR LF all end
    // lines.
    for (const ReadCase& c : cases) {
        IniDocument file;
        file.SetText(c.text);
        // c.what names the failing case, since the loop shares one assertion.
        EXPECT_EQ(Read(file, c), c.expected) << c.what;
    }
}

TEST(SettingsFileTest, ListsKeysAndTestsForThem)
{
    IniDocument file;
    // SectionKeys returns one entry per non-comment line of the first matching section, in order.
    // "no equals" therefore yields an empty name, just like "=3", giving {"b.jpg", "", "A", ""}.
    // HasKey finds the empty key but not "no equals", and the later [pictures] is never looked at.
    file.SetText("[Pictures]\nb.jpg=1\nno equals\nA=2\n=3\n[pictures]\nlater=1\n");
    EXPECT_EQ(file.SectionKeys("PICTURES"), (std::vector<std::string>{"b.jpg", "", "A", ""}));
    EXPECT_TRUE(file.SectionKeys("Music").empty());
    EXPECT_TRUE(file.HasKey("pictures", "a"));
    EXPECT_TRUE(file.HasKey("Pictures", ""));
    EXPECT_FALSE(file.HasKey("Pictures", "no equals"));
    EXPECT_FALSE(file.HasKey("Pictures", "later"));
    EXPECT_FALSE(file.HasKey("Music", "A"));
}

TEST(SettingsFileTest, WritesInPlaceAtTheSectionEndOrInANewSection)
{
    IniDocument file;
    // Lines before the first header and the comment are dropped. imagesize=1 is replaced in place
    // by the written key's spelling, ImageSize=2. Inside the first [Set], new keys go at its end
    // and the blank line vanishes. False is written as 0, and CR and LF each become a blank ("two
    // lines"). The later [set] stays untouched and [Music] is appended. Every section ends with an
    // empty line, and every line with CR LF.
    file.SetText("junk=1\n[Set]\n;comment\nimagesize=1\nOther=x\n\n[Caption]\nX=1\n[set]\nImageSize=7\n");
    file.WriteInteger("Set", "ImageSize", 2);
    file.WriteBool("SET", "PlayMusic", false);
    file.WriteString("Caption", "FontName", "Arial");
    file.WriteBool("Music", "Loop", true);
    file.WriteString("Set", "Name", "two\r\nlines");
    EXPECT_EQ(file.Text(), "[Set]\r\nImageSize=2\r\nOther=x\r\nPlayMusic=0\r\nName=two  lines\r\n\r\n"
                           "[Caption]\r\nX=1\r\nFontName=Arial\r\n\r\n"
                           "[set]\r\nImageSize=7\r\n\r\n"
                           "[Music]\r\nLoop=1\r\n\r\n");
}

TEST(SettingsFileTest, SavesAndLoadsTheSameContent)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    IniDocument file;
    // Load returns an error code that is false on success. A missing file still leaves the
    // document loaded and empty, and Save then creates the file.
    EXPECT_EQ(file.Load(path), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(file.Loaded());
    EXPECT_TRUE(file.SectionKeys("Set").empty());
    file.WriteString("Set", "ScrName", "Mine");
    file.Save(); // a missing file is created
    EXPECT_EQ(ReadBytes(path), "[Set]\r\nScrName=Mine\r\n\r\n");

    IniDocument again;
    EXPECT_FALSE(again.Load(path));
    EXPECT_EQ(again.ReadString("set", "scrname", ""), "Mine");
    // Saving and reloading gives back exactly the same text.
    EXPECT_EQ(again.Text(), file.Text());
}

TEST(SettingsFileTest, SaveKeepsTheModeOfTheOldFile)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    WriteBytes(path, "[Set]\nA=1\n");
    // Mode 0640. After Save, the file must still carry it rather than whatever mode a newly
    // created file would get.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    IniDocument file;
    file.Load(path);
    file.WriteString("Set", "A", "2");
    file.Save();
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
    EXPECT_EQ(ReadBytes(path), "[Set]\r\nA=2\r\n\r\n");
}

// Only the named file may be in the folder: a failed save leaves no
// temporary file behind.
void ExpectOnlyFile(const ScratchFolder& folder, const std::string& name)
{
    // Collects every name in the folder, so any leftover file from a failed save makes the
    // comparison fail.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{name});
}

TEST(SettingsFileTest, AFullDiskLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    const std::string old = "[Set]\r\nImageSize=1\r\nUnknown=keep\r\n\r\n";
    WriteBytes(path, old);
    IniDocument file;
    file.Load(path);
    // 4096 bytes push the text well past the 64-byte limit set below, so the write cannot
    // complete.
    file.WriteString("Set", "Long", std::string(4096, 'x'));
    {
        // The limit lasts only for this block, so the later reads and listing run without it.
        FileSizeLimit limit(64);
        EXPECT_THROW(file.Save(), std::system_error);
    }
    EXPECT_EQ(ReadBytes(path), old);
    ExpectOnlyFile(folder, "saver.002");
}

TEST(SettingsFileTest, APathThatIsAFolderReadsEmptyAndIsNotReplaced)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    std::filesystem::create_directory(path);
    IniDocument file;
    // A folder at the path is reported as is_a_directory. Reads then give their fallbacks, and the
    // save that follows throws without replacing the folder.
    EXPECT_EQ(file.Load(path), std::errc::is_a_directory);
    EXPECT_EQ(file.ReadInteger("Set", "ImageInterval", 3), 3);
    file.WriteString("Set", "A", "1");
    EXPECT_THROW(file.Save(), std::system_error);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    ExpectOnlyFile(folder, "saver.002");
}

TEST(SettingsFileTest, AMissingFolderIsASaveFailure)
{
    ScratchFolder folder;
    IniDocument file;
    // The parent folder does not exist. Load does not throw, the save that follows does, and
    // nothing is created in the scratch folder.
    file.Load(folder / "gone/saver.002");
    file.WriteString("Set", "A", "1");
    EXPECT_THROW(file.Save(), std::system_error);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(SettingsFileTest, WriteProtectionIsRespected)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    const std::string old = "[Set]\r\nA=1\r\n\r\n";
    WriteBytes(path, old);
    IniDocument file;
    file.Load(path);
    file.WriteString("Set", "A", "2");

    // A read-only file in a writable folder.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    // A read-only file in a writable folder: Save throws and the old bytes stay.
    EXPECT_THROW(file.Save(), std::system_error);
    EXPECT_EQ(ReadBytes(path), old);
    ExpectOnlyFile(folder, "saver.002");

    // A writable file in a read-only folder.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folder allows reading and entering but no new entries, which is enough for Save to throw
    // even though the file itself is writable.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(file.Save(), std::system_error);
    // Gives the folder back full owner rights before the checks.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(path), old);
    ExpectOnlyFile(folder, "saver.002");
}

TEST(SettingsFileTest, AnUnreadableFileGivesAnError)
{
    ScratchFolder folder;
    const std::string fifo = folder / "pipe";
    // ASSERT stops the test if the FIFO cannot be made, since everything after it would be
    // meaningless.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    IniDocument file;
    // A true result is a returned error. Load must report the FIFO at once instead of blocking on
    // an open that waits for a writer.
    EXPECT_TRUE(file.Load(fifo)); // refused, without waiting for a writer
    EXPECT_TRUE(file.SectionKeys("Set").empty());

    // Binary junk is just lines: whatever reads as settings counts.
    const std::string junk = folder / "junk";
    // sizeof - 1 drops the literal's terminating NUL but keeps the leading one. The first line
    // starts with a NUL byte, not "[", so it is no header, and its pair lies outside any section.
    // The only real [Set] is the second one, which holds N=5.
    const char bytes[] = "\x00\xff\x01[Set]\n\x80\x81=\xfe\n[Set]\nN=5\n\xff";
    WriteBytes(junk, std::string(bytes, sizeof bytes - 1));
    EXPECT_FALSE(file.Load(junk));
    EXPECT_EQ(file.ReadInteger("Set", "N", 3), 5);
}

} // namespace
} // namespace vantro
