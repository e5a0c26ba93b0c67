/*
 * Checks how saver settings are parsed and saved. It covers the comma-terminated effect lists, the
 * 105-style default, the value of each setting after reading (with its wrapping, clamping, section
 * and default), and the licence text taken from the building tool's folder. It also checks that
 * WriteSettings puts keys in a fixed order into "Set" and "Caption" while keeping lines it does
 * not write. Last come the RunContext wrappers: the settings file is opened once, an unreadable
 * path gives the defaults, and a failed save leaves both the file and the values as they were.
 */
#include "package/TestFiles.h"

#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "package/SettingFields.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantro {
namespace {

using test::FileSizeLimit;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// The indices of the set's members, ascending.
std::vector<int> Members(const EffectSet& set)
{
    std::vector<int> members;
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set.test(i))
            members.push_back(static_cast<int>(i));
    return members;
}

// The cases show the rules: only an item followed by a comma counts, the range is 0 to 151,
// duplicates count once, and a sign is allowed. Spaces, '$' or "0x" spoil an item, and so does
// overflow.
TEST(ParseEffectListTest, CountsOnlyItemsFollowedByAComma)
{
    const struct
    {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"", {}},
        {"5", {}},
        {"5,7", {5}},
        {"5,7,", {5, 7}},
        {"3,200,-1,abc,7,", {3, 7}},
        {"0,151,152,", {0, 151}},
        {",,5,,", {5}},
        {"7,7,", {7}},
        {"-0,+9,", {0, 9}},
        {" 5,5 ,$5,0x5,", {}},
        {"2147483648,4,", {4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Members(ParseEffectList(c.text)), c.expected) << c.text;
}

TEST(ParseEffectListTest, TheDefaultListNames105Styles)
{
    const EffectSet set = DefaultEffectSet();
    EXPECT_EQ(set.count(), 105u);
    // These ranges leave out 47 of the 152 styles, which makes the 105 counted above.
    const auto leftOut = [](int n) {
        return n == 0 || (n >= 1 && n <= 4) || n == 9 || n == 10 || n == 13 || (n >= 18 && n <= 21) ||
               n == 26 || n == 27 || n == 30 || (n >= 35 && n <= 42) || (n >= 47 && n <= 52) || n == 56 ||
               (n >= 119 && n <= 122) || (n >= 136 && n <= 141) || n >= 145;
    };
    for (int n = 0; n < 152; ++n)
        EXPECT_EQ(set.test(n), !leftOut(n)) << n;
    // A default-constructed record already holds the default set.
    EXPECT_EQ(SettingsRecord{}.useeffects, set);
}

std::string Field(const SettingsRecord& settings, const char* name)
{
    const SettingField* field = FindSettingField(name);
    // An unknown field name gives marker text, so a wrong case name fails visibly.
    return field ? FormatSettingValue(settings, *field) : "<no such field>";
}

TEST(ReadSettingsTest, ReadsEveryParticular)
{
    const struct
    {
        const char* text;
        const char* field;
        const char* expected;
    } cases[] = {
        {"[Set]\nuseeffects=", "useeffects", ""},
        {"[Set]\nuseeffects=3,200,-1,abc,7,", "useeffects", "3,7"},
        {"[SET]\nuseeffects=5,", "useeffects", "5"},
        {"[Set]\nImageSize=258", "ImageSize", "2"},
        {"[Set]\nImageSequence=-1", "ImageSequence", "255"},
        {"[Set]\nWebSequence=$102", "WebSequence", "2"},
        {"[Caption]\nPosition=7", "Position", "0"},
        {"[Caption]\nPosition=5", "Position", "5"},
        {"[Caption]\nPosition=261", "Position", "5"},
        {"[Caption]\nPosition=-1", "Position", "0"},
        {"[Set]\nPosition=3", "Position", "0"},
        {"[Set]\nImageInterval=0x10", "ImageInterval", "16"},
        {"[Set]\nImageInterval = 5", "ImageInterval", "3"},
        {"[set]\nImageInterval=9", "ImageInterval", "9"},
        {"[Set]\nPlayMusic=2", "PlayMusic", "1"},
        {"[Set]\nPlayMusic=yes", "PlayMusic", "1"},
        {"[Set]\nPlayMusic=0", "PlayMusic", "0"},
        {"[Set]\nMousePress=0", "MousePress", "0"},
        {"[Set]\nBackgroundColor=$FFFFFFFF", "BackgroundColor", "-1"},
        {"[Set]\nBackgroundColor=255", "BackgroundColor", "255"},
        {"[Caption]\nFontColor=junk", "FontColor", "16777215"},
        {"[Caption]\nFontName=Arial Black", "FontName", "Arial Black"},
        {"[Set]\nFontName=Arial", "FontName", "MS Sans Serif"},
        {"[Set]\nX=5", "X", "10"},
        {"[Set]\nScrName=", "ScrName", ""},
        {"[Set]\nBack_Image_Path=C:\\pics\\", "Back_Image_Path", "C:\\pics\\"},
        {"[Set]\nTempImageFile=x", "TempImageFile", ""},
        {"", "Build_BannerImage", "qorvexbanner.jpg"},
        {"", "ImageSameMonitor", "1"},
        {"", "Back_Image_Path", "/builder/background/"},
    };
    for (const auto& c : cases) {
        IniDocument file;
        file.SetText(c.text);
        SettingsRecord settings;
        // "/builder/" is the building tool's folder, from which the background path is derived.
        ReadSettings(settings, file, "/builder/");
        EXPECT_EQ(Field(settings, c.field), c.expected) << c.text;
    }
}

TEST(ReadSettingsTest, LeavesTheListsAndTheTemporaryPictureAlone)
{
    IniDocument file;
    // Even a Pictures section in the file leaves the list alone.
    file.SetText("[Pictures]\na.jpg=1\n");
    SettingsRecord settings;
    settings.Pictures = {"kept"};
    settings.TempImageFile = "/saver/tempimagefile";
    settings.ImageInterval = 99;
    ReadSettings(settings, file, "/builder/");
    EXPECT_EQ(settings.Pictures, std::vector<std::string>{"kept"});
    EXPECT_EQ(settings.TempImageFile, "/saver/tempimagefile");
    // Every other field is reset to its default, so the 99 becomes 3.
    EXPECT_EQ(settings.ImageInterval, 3);
}

TEST(ReadSettingsTest, TakesTheLicenceTextFromTheBuildingToolsFolder)
{
    ScratchFolder builder;
    const std::string folder = builder.Path().string() + "/";
    SettingsRecord settings;
    IniDocument file;

    ReadSettings(settings, file, folder);
    EXPECT_EQ(settings.Build_LicenseText, "") << "no licence file";

    WriteBytes(builder / "licensetext.txt", "first\nsecond\r\nthird");
    ReadSettings(settings, file, folder);
    // Line breaks become CRLF, and one is added at the end.
    EXPECT_EQ(settings.Build_LicenseText, "first\r\nsecond\r\nthird\r\n");

    file.SetText("[Set]\nBuild_LicenseText=own text");
    ReadSettings(settings, file, folder);
    // A value in the settings file takes precedence over the licence file.
    EXPECT_EQ(settings.Build_LicenseText, "own text");
}

// The keys the settings dialog's save writes, in order: the first fifteen and
// the rest to "Set", the caption keys to "Caption".
const std::vector<std::string> kFirstSetKeys = {"ImageSize",     "ImageSequence", "FlashSequence",
                                                "VideoSequence", "WebSequence",   "AllowReverseTransition",
                                                "ClearOldImage", "PlayMusic",     "RandomMusic",
                                                "LoopMusic",     "ImageInterval", "BackgroundColor",
                                                "EffectSpeed2",  "PicturePath",   "MusicPath"};
const std::vector<std::string> kCaptionKeys = {
    "ForceHide",     "Position",     "X", "Y", "FontName", "FontSize", "FontColor", "FontBold", "FontItalic",
    "FontUnderline", "FontStrikeout"};
const std::vector<std::string> kLaterSetKeys = {"MouseMove",
                                                "MousePress",
                                                "KeyboardPress",
                                                "ShowCursor",
                                                "OnlyEscKeyExit",
                                                "FlashMute",
                                                "FlashSize",
                                                "FlashQuality",
                                                "FlashColor",
                                                "FlashStopTime",
                                                "FlashDownloadTime",
                                                "VideoMute",
                                                "VideoSize",
                                                "VideoDownloadTime",
                                                "VideoShowStatus",
                                                "VideoPreview",
                                                "FlashPreview",
                                                "WebImage",
                                                "WebSound",
                                                "WebVideo",
                                                "WebScript",
                                                "WebActiveX",
                                                "WebOffline",
                                                "WebHideScrollBar",
                                                "WebFlatBorder",
                                                "WebStopPopup",
                                                "WebInterval",
                                                "WebMaxInterval",
                                                "WebShowStatus",
                                                "WebLastPage",
                                                "RandomPosition",
                                                "ScrName",
                                                "BuildName",
                                                "BuildAuthor",
                                                "BuildWebsite",
                                                "BuildEmail",
                                                "IconFile",
                                                "ImageEncrypt",
                                                "HideQorvexText",
                                                "Build_NotCreateIcons",
                                                "Build_DisableSetupPrompt",
                                                "Build_AddPassword",
                                                "NoUserSetting",
                                                "InstallPassword",
                                                "Build_ReadmeText",
                                                "Back_Mode_UseColor",
                                                "Back_Image_UseTiled",
                                                "Back_Image_Filename",
                                                "Back_Image_Path",
                                                "MediaPlayerMp3",
                                                "TransparentMode",
                                                "TransparentModeColor",
                                                "ShowSplash",
                                                "SplashImage",
                                                "ImageSameMonitor",
                                                "FlashSameMonitor",
                                                "VideoSameMonitor",
                                                "WebSameMonitor"};

// The full "Set" order: the first fifteen keys, then the rest.
std::vector<std::string> SetKeys()
{
    std::vector<std::string> keys = kFirstSetKeys;
    keys.insert(keys.end(), kLaterSetKeys.begin(), kLaterSetKeys.end());
    return keys;
}

TEST(WriteSettingsTest, WritesTheKeysInOrderToTheirSections)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    IniDocument file;
    // The file does not exist yet, so writing it creates it.
    file.Load(path);
    SettingsRecord settings;
    ReadSettings(settings, file, "/builder/");
    settings.BackgroundColor = 0xFF000000u;
    settings.Position = 5;
    WriteSettings(settings, file);

    IniDocument saved;
    ASSERT_FALSE(saved.Load(path));
    EXPECT_EQ(saved.SectionKeys("Set"), SetKeys());
    EXPECT_EQ(saved.SectionKeys("Caption"), kCaptionKeys);
    EXPECT_TRUE(ReadBytes(path).starts_with("[Set]\r\nImageSize=0\r\nImageSequence=1\r\n"));
    EXPECT_NE(ReadBytes(path).find("\r\n\r\n[Caption]\r\nForceHide=0\r\nPosition=5\r\n"), std::string::npos);
    // The colour is written as a signed 32-bit number.
    EXPECT_EQ(saved.ReadString("Set", "BackgroundColor", ""), "-16777216");
    EXPECT_EQ(saved.ReadString("Set", "Back_Image_Path", ""), "/builder/background/");
    EXPECT_EQ(saved.ReadString("Caption", "FontColor", ""), "16777215");

    SettingsRecord again;
    // A different builder folder does not matter, since Back_Image_Path was written out in full.
    ReadSettings(again, saved, "/elsewhere/");
    for (const SettingField& field : SaverSettingFields())
        EXPECT_EQ(FormatSettingValue(again, field), FormatSettingValue(settings, field)) << field.name;
}

TEST(WriteSettingsTest, KeepsWhatItDoesNotWrite)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    // The fixture holds a key before any section, a comment, a key in lower case, an unknown key,
    // another section, an empty Caption and a second section spelled "[set]".
    std::string fixture = "before=1\r\n[Set]\r\n; comment\r\nimagesize=1\r\nUnknown=keep me\r\n";
    // The expected result drops the line before the first section and the comment, rewrites
    // imagesize in place under its written spelling, and keeps Unknown where it was.
    std::string expected = "[Set]\r\nImageSize=2\r\nUnknown=keep me\r\n";
    for (const std::string& key : SetKeys()) {
        if (key == "ImageSize" || key == "ScrName")
            continue;
        fixture += key + "=0\r\n";
        expected += key + "=0\r\n";
    }
    const std::string unwritten = "useeffects=1,2,\r\nAuthor=Someone\r\nBuild_BannerImage=b.jpg\r\n"
                                  "Build_LicenseText=licence\r\n";
    fixture += unwritten + "\r\n[Other]\r\nFoo = bar\r\n[Caption]\r\n";
    // Keys the save does not write keep their old text even though the record changed. ScrName,
    // missing before, is added at the end of Set with its default value. Each section ends with a
    // blank line.
    expected += unwritten + "ScrName=Screensaver Setting\r\n\r\n[Other]\r\nFoo = bar\r\n\r\n[Caption]\r\n";
    for (const std::string& key : kCaptionKeys) {
        if (key == "FontName")
            continue;
        fixture += key + "=0\r\n";
        expected += key + "=0\r\n";
    }
    fixture += "[set]\r\nExtra=1\r\n";
    // The missing FontName is added at the end of Caption, and the "[set]" section stays separate
    // and untouched.
    expected += "FontName=MS Sans Serif\r\n\r\n[set]\r\nExtra=1\r\n\r\n";
    WriteBytes(path, fixture);

    IniDocument file;
    file.Load(path);
    SettingsRecord settings;
    ReadSettings(settings, file, "/builder/");
    settings.ImageSize = 2;
    settings.Author = "Changed";
    settings.Build_BannerImage = "changed.jpg";
    settings.Build_LicenseText = "changed";
    settings.useeffects.reset();
    WriteSettings(settings, file);
    EXPECT_EQ(ReadBytes(path), expected);
}

// A run's settings and settings file, fresh for each test.
class RunSettingsTest : public ::testing::Test
{
protected:
    RunContext context;
};

TEST_F(RunSettingsTest, OpensTheFileOnlyOnce)
{
    ScratchFolder folder;
    WriteBytes(folder / "first.002", "[Set]\nImageInterval=7\n");
    WriteBytes(folder / "second.002", "[Set]\nImageInterval=8\n");
    OpenSettingsFile(context.settingsFile, folder / "first.002");
    // The second file is ignored, because only the first open takes effect.
    OpenSettingsFile(context.settingsFile, folder / "second.002");
    context.builderFolder = "/builder/";
    ReadSettings(context);
    EXPECT_EQ(context.settings.ImageInterval, 7);
    // The background path comes from context.builderFolder.
    EXPECT_EQ(context.settings.Back_Image_Path, "/builder/background/");
}

TEST_F(RunSettingsTest, AnUnreadableSettingsPathGivesTheDefaults)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    // A folder at the settings path makes the file unreadable.
    std::filesystem::create_directory(path);
    OpenSettingsFile(context.settingsFile, path);
    context.settings.ImageInterval = 99;
    ReadSettings(context);
    SettingsRecord defaults;
    // The context's builder folder is empty, so the default background path is just "background/".
    defaults.Back_Image_Path = "background/";
    for (const SettingField& field : SaverSettingFields())
        EXPECT_EQ(FormatSettingValue(context.settings, field), FormatSettingValue(defaults, field))
            << field.name;

    context.settings.ImageInterval = 12;
    WriteSettings(context); // fails to replace the folder, quietly
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The value in memory survives the failed write.
    EXPECT_EQ(context.settings.ImageInterval, 12);
}

TEST_F(RunSettingsTest, AFailedSaveIsSwallowedAndTheValuesStay)
{
    ScratchFolder folder;
    const std::string path = folder / "saver.002";
    const std::string old = "[Set]\r\nImageInterval=7\r\n\r\n";
    WriteBytes(path, old);
    OpenSettingsFile(context.settingsFile, path);
    ReadSettings(context);
    context.settings.ImageInterval = 12;
    // A 4096-character name makes the saved file far larger than the limit below.
    context.settings.ScrName = std::string(4096, 'n');

    {
        // While limit is in scope, writing more than 64 bytes fails, so this save cannot succeed.
        FileSizeLimit limit(64);
        WriteSettings(context);
    }

    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(context.settings.ImageInterval, 12);
    // Exactly one entry remains, so the failed save left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace vantro
