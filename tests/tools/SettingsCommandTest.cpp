// vantro-tool settings FILE, run as outside checks run it.
#include "support/ToolRun.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Runs vantro-tool settings FILE as a child process and checks what it prints. The first test
// gives a settings file with odd values and compares the complete output: every scalar field, one
// per line, in a fixed order, with defaults for keys not set. Other tests check the default style
// list for an empty file, reading a packed saver by the settings in its package, a damaged
// package, and refusals for missing files, folders and wrong argument counts.
test::ToolRun RunSettingsCommand(const QStringList& arguments)
{
    return test::RunTool(QStringList{"settings"} + arguments);
}

TEST(SettingsCommandTest, PrintsEveryScalarFieldInOrder)
{
    QTemporaryDir folder;
    // Values chosen to be turned on reading: ImageSize=258 gives 2, "$FF" gives 255, Position=7
    // gives 0, and "3,200,-1,abc,7," keeps only 3 and 7; the URL shows that everything after the
    // first '=' stays in the value.
    const QString path =
        test::WriteToolInput(folder, "saver.002",
                             "[Set]\r\nImageSize=258\r\nuseeffects=3,200,-1,abc,7,\r\nScrName=My Saver\r\n"
                             "PlayMusic=0\r\nBackgroundColor=$FF\r\nTransparentModeColor=-1\r\n"
                             "Build_BannerURL=http://x/?a=b\r\n[Caption]\r\nPosition=7\r\nFontName=Arial\r\n"
                             "[Pictures]\r\na.jpg=1\r\n");
    const test::ToolRun run = RunSettingsCommand({path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The output lists only scalar fields, so the [Pictures] entry never appears, and FontName and
    // ScrName come back as written while every other field shows its default.
    EXPECT_EQ(run.out, "ImageSize=2\n"
                       "AllowReverseTransition=0\n"
                       "ClearOldImage=0\n"
                       "ImageInterval=3\n"
                       "BackgroundColor=255\n"
                       "PicturePath=\n"
                       "PlayMusic=0\n"
                       "RandomMusic=0\n"
                       "LoopMusic=1\n"
                       "MusicPath=\n"
                       "EffectSpeed2=3\n"
                       "useeffects=3,7\n"
                       "ForceHide=0\n"
                       "Position=0\n"
                       "X=10\n"
                       "Y=10\n"
                       "FontName=Arial\n"
                       "FontSize=9\n"
                       "FontColor=16777215\n"
                       "FontBold=0\n"
                       "FontItalic=0\n"
                       "FontUnderline=0\n"
                       "FontStrikeout=0\n"
                       "MouseMove=0\n"
                       "MousePress=1\n"
                       "KeyboardPress=1\n"
                       "ShowCursor=0\n"
                       "OnlyEscKeyExit=0\n"
                       "FlashSize=0\n"
                       "FlashQuality=1\n"
                       "FlashColor=0\n"
                       "FlashMute=0\n"
                       "FlashStopTime=10\n"
                       "FlashDownloadTime=20\n"
                       "FlashPreview=1\n"
                       "VideoSize=0\n"
                       "VideoMute=0\n"
                       "VideoDownloadTime=20\n"
                       "VideoShowStatus=1\n"
                       "VideoPreview=0\n"
                       "WebImage=1\n"
                       "WebSound=1\n"
                       "WebVideo=1\n"
                       "WebScript=1\n"
                       "WebActiveX=1\n"
                       "WebOffline=0\n"
                       "WebHideScrollBar=1\n"
                       "WebFlatBorder=1\n"
                       "WebStopPopup=1\n"
                       "WebInterval=10\n"
                       "WebMaxInterval=20\n"
                       "WebShowStatus=1\n"
                       "WebLastPage=0\n"
                       "ScrName=My Saver\n"
                       "RandomPosition=0\n"
                       "BuildName=\n"
                       "BuildAuthor=\n"
                       "BuildWebsite=\n"
                       "BuildEmail=\n"
                       "IconFile=\n"
                       "ImageEncrypt=0\n"
                       "HideQorvexText=0\n"
                       "Build_NotCreateIcons=0\n"
                       "Build_DisableSetupPrompt=0\n"
                       "NoUserSetting=0\n"
                       "TempImageFile=\n"
                       "Back_Mode_UseColor=1\n"
                       "Back_Image_UseTiled=1\n"
                       "Back_Image_Filename=\n"
                       "Back_Image_Path=background/\n"
                       "Author=\n"
                       "Website=\n"
                       "ScrEmail=\n"
                       "MediaPlayerMp3=0\n"
                       "TransparentMode=0\n"
                       "TransparentModeColor=-1\n"
                       "ShowSplash=0\n"
                       "SplashImage=\n"
                       "ImageSameMonitor=1\n"
                       "FlashSameMonitor=1\n"
                       "VideoSameMonitor=1\n"
                       "WebSameMonitor=1\n"
                       "ImageSequence=1\n"
                       "FlashSequence=0\n"
                       "VideoSequence=0\n"
                       "WebSequence=0\n"
                       "Build_UseBanner=0\n"
                       "Build_HideTitle=0\n"
                       "Build_BannerTips=\n"
                       "Build_BannerURL=http://x/?a=b\n"
                       "Build_BannerImage=qorvexbanner.jpg\n"
                       "Build_UseStaticPreview=0\n"
                       "Build_StaticImage=\n"
                       "Build_ShowInstallLicense=0\n"
                       "Build_ReadmeText=\n"
                       "Build_LicenseText=\n"
                       "Build_AddPassword=0\n"
                       "InstallPassword=\n");
}

TEST(SettingsCommandTest, AnEmptyFileGivesTheDefaultStyles)
{
    QTemporaryDir folder;
    // An empty file still reads as valid settings with all defaults.
    const test::ToolRun run = RunSettingsCommand({test::WriteToolInput(folder, "empty.002", "")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Only the start and end of the long default style list are checked, each anchored by a
    // newline or comma so a partial match is not enough.
    EXPECT_NE(run.out.find("\nuseeffects=5,6,7,8,11,12,14,15,16,17,22,23,24,25,28,29,31,32,33,34,43,"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(",133,134,135,142,143,144\n"), std::string::npos) << run.out;
}

// A saver is read by the settings its package holds, as the engine reads
// them; a package that cannot be read is a failure, not the defaults.
TEST(SettingsCommandTest, ReadsASaverByTheSettingsItsPackageHolds)
{
    QTemporaryDir folder;
    const QString settings =
        test::WriteToolInput(folder, "Saver.ini", "[Set]\r\nImageInterval=7\r\nScrName=Packed Show\r\n");
    const QString saver = folder.filePath("Show.scr");
    const test::ToolRun pack =
        test::RunTool({"pack", "--engine", test::WriteToolInput(folder, "engine", QByteArray(4000, 'E')),
                       "--settings", settings, "--out", saver});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;

    const test::ToolRun run = RunSettingsCommand({saver});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The values must come from the packed Saver.ini, not from defaults.
    EXPECT_NE(run.out.find("\nImageInterval=7\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nScrName=Packed Show\n"), std::string::npos) << run.out;

    QFile file(saver);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 30); // the settings archive's directory gone
    file.close();
    const test::ToolRun damaged = RunSettingsCommand({saver});
    // A saver whose package cannot be read exits 1 and prints no settings, rather than falling
    // back to defaults.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;
    EXPECT_EQ(damaged.out, "");
}

TEST(SettingsCommandTest, RefusesWhatItCannotRead)
{
    QTemporaryDir folder;
    // A missing file and a folder both fail with 1 and "cannot read"; no file or two files are
    // usage errors with 2.
    const struct
    {
        QStringList arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {{folder.filePath("missing.002")}, 1, "cannot read " + folder.filePath("missing.002").toStdString()},
        {{folder.path()}, 1, "cannot read " + folder.path().toStdString()},
        {{}, 2, "usage"},
        {{"a.002", "b.002"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const test::ToolRun run = RunSettingsCommand(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Standard output stays empty whenever the command refuses.
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace vantro
