// The settings dialog that the engine shows without a switch, on a virtual
// display, driven with the keyboard as a user would. The user's preferences
// go to a configuration folder of the test's own.
#include "PackedSaver.h"
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

constexpr const char* kTitle = "Image Saver Setting";

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below the folder, with its path relative to it.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

bool OneColour(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

class SettingsDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        ASSERT_TRUE(home.isValid());
        environment = x.Environment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", ConfigFolder());
        QDir().mkpath(ConfigFolder());
    }

    QString ConfigFolder() const { return home.filePath("config"); }
    // Where the preferences of a saver file named Show.scr are kept.
    QString PreferencesFile() const { return ConfigFolder() + "/Tessoral/Show.scr.conf"; }

    QProcess& StartDialog(const QString& saver)
    {
        QProcess& run = x.Start(saver, {}, environment);
        EXPECT_TRUE(XvfbSession::WaitFor(
            [&] {
                window = x.XDoTool({"search", "--onlyvisible", "--name", kTitle});
                return !window.isEmpty() || run.state() == QProcess::NotRunning;
            },
            15s));
        window = window.split('\n').first();
        return run;
    }

    // Gives the dialog the keyboard and types the keys until it ends; a
    // window manager that has only just mapped it may not have given it the
    // focus yet.
    bool TypeUntilItEnds(QProcess& run, const QString& keys)
    {
        return XvfbSession::WaitFor(
            [&] {
                x.XDoTool({"windowactivate", "--sync", window});
                x.XDoTool({"key", keys});
                return run.waitForFinished(1000);
            },
            10s);
    }

    // The dialog's client area as the display shows it.
    QImage DialogImage()
    {
        const QString geometry = x.XDoTool({"getwindowgeometry", window});
        const QRegularExpressionMatch position =
            QRegularExpression("Position: (\\d+),(\\d+)").match(geometry);
        const QRegularExpressionMatch size = QRegularExpression("Geometry: (\\d+)x(\\d+)").match(geometry);
        if (!position.hasMatch() || !size.hasMatch())
            return {};
        return x.Screenshot().copy(position.captured(1).toInt(), position.captured(2).toInt(),
                                   size.captured(1).toInt(), size.captured(2).toInt());
    }

    XvfbSession x;
    QTemporaryDir home;
    QProcessEnvironment environment;
    QString window;
};

TEST_F(SettingsDialog, WithoutASwitchItShowsTheSaversNameAndEscapeStoresNothing)
{
    // A saver without a package: its settings file lies beside it.
    QTemporaryDir folder;
    const QString saver = folder.filePath("Show.scr");
    ASSERT_TRUE(QFile::copy(vantro::test::BuildDir() + "/vantroscreen", saver));
    const QString settings = folder.filePath("Show.002");
    ASSERT_TRUE(WriteBytes(settings, "[Set]\r\nScrName=Holiday Pictures\r\nImageInterval=7\r\n"));
    const QByteArray before = FileBytes(settings);

    QProcess& run = StartDialog(saver);
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle;
    // The title at the header's top left shows the saver's name, once the
    // window that is already mapped has been painted.
    QImage dialog;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            dialog = DialogImage();
            return !dialog.isNull() && !OneColour(dialog.copy(16, 14, 150, 24));
        },
        10s))
        << "no title drawn";
    EXPECT_FALSE(OneColour(dialog));

    EXPECT_TRUE(TypeUntilItEnds(run, "Escape")) << "Escape did not end the dialog";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(FileBytes(settings), before);
    EXPECT_EQ(FilesBelow(ConfigFolder()), QStringList());
}

TEST_F(SettingsDialog, OKStoresAPackagedSaversChoicesWhichTheNextStartApplies)
{
    PackedSaver saver;
    saver.AddPicture("red.bmp", Qt::red, 64, 48);
    const QString path = saver.Pack("[Set]\r\nScrName=Holiday Pictures\r\nImageInterval=7\r\n"
                                    "BackgroundColor=255\r\nMouseMove=1\r\n[Pictures]\r\nred.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());

    QProcess& cancelled = StartDialog(path);
    ASSERT_FALSE(window.isEmpty()) << "no window titled " << kTitle;
    ASSERT_TRUE(TypeUntilItEnds(cancelled, "Escape"));
    EXPECT_EQ(FilesBelow(ConfigFolder()), QStringList()) << "Escape stored preferences";

    // OK is the default button, but Cancel has the focus: its shortcut it is.
    QProcess& confirmed = StartDialog(path);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(TypeUntilItEnds(confirmed, "alt+o"));
    EXPECT_EQ(confirmed.exitCode(), 0);
    {
        const QSettings stored(PreferencesFile(), QSettings::IniFormat);
        EXPECT_EQ(stored.allKeys().size(), 13) << PreferencesFile().toStdString();
        EXPECT_EQ(stored.value("ImageInterval").toInt(), 7);
        EXPECT_EQ(stored.value("BackgroundColor").toInt(), 255);
        EXPECT_EQ(stored.value("MouseMoveExit").toInt(), 1);
        EXPECT_EQ(stored.value("PlayMusic").toInt(), 0) << "a saver without music stores no music";
        EXPECT_EQ(stored.value("CaptionForceHide").toInt(), 1) << "nor captions";
        EXPECT_EQ(stored.value("CaptionPosition").toInt(), 0) << "nor a place for them";
    }

    // The next start applies the stored choices over the package's settings:
    // the dialog shows the stored interval and OK keeps it.
    {
        QSettings stored(PreferencesFile(), QSettings::IniFormat);
        stored.setValue("ImageInterval", 42);
    }
    QProcess& again = StartDialog(path);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(TypeUntilItEnds(again, "alt+o"));
    EXPECT_EQ(QSettings(PreferencesFile(), QSettings::IniFormat).value("ImageInterval").toInt(), 42);
}

} // namespace
