// Savers whose picture list names a folder: the folder's pictures shown as
// they are while the saver runs, folders that would trip a simpler walk, and
// the engine alone under xscreensaver showing the folder chosen there.
#include "PackedSaver.h"
#include "Unprivileged.h"
#include "support/StopProcess.h"
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The colour that fills the middle of the screen when it is one of these.
QColor PlainColour(const QImage& screen, const std::vector<QColor>& colours)
{
    if (screen.isNull())
        return {};
    const QColor middle = screen.pixelColor(kWidth / 2, kHeight / 2);
    for (const QColor& colour : colours)
        if (screen.pixelColor(5, 5) == colour && middle == colour &&
            screen.pixelColor(kWidth - 5, kHeight - 5) == colour)
            return colour;
    return {};
}

bool WritePicture(const QString& path, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(colour);
    return picture.save(path);
}

// A show of the folder alone, in path order, at the fastest speed, with a
// wipe and a fade.
QString LiveSettings(const QString& folder)
{
    return "[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nImageInterval=1\r\nuseeffects=1,118,\r\n"
           "[Pictures]\r\n" +
           folder + "/=1\r\n";
}

class LiveFolder : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start"; }

    // The plain colours seen one after another, until done says so or the
    // time is up.
    std::vector<QColor> Watch(const std::vector<QColor>& colours,
                              const std::function<bool(const std::vector<QColor>&)>& done,
                              std::chrono::milliseconds timeout)
    {
        std::vector<QColor> seen;
        XvfbSession::WaitFor(
            [&] {
                const QColor colour = PlainColour(x.Screenshot(), colours);
                if (colour.isValid() && (seen.empty() || seen.back() != colour))
                    seen.push_back(colour);
                return done(seen);
            },
            timeout);
        return seen;
    }

    XvfbSession x{kWidth, kHeight};
    PackedSaver saver;
    QTemporaryDir photos;
};

// In path order: a.png, b/c.png, d.png. A picture removed while the show
// runs is passed over at once (no picture shown twice for it); one added is
// shown on a later pass, in its place.
TEST_F(LiveFolder, ShowsTheFolderInPathOrderAndFollowsItsChanges)
{
    ASSERT_TRUE(WritePicture(photos.filePath("a.png"), Qt::red));
    ASSERT_TRUE(WritePicture(photos.filePath("b/c.png"), Qt::green));
    ASSERT_TRUE(WritePicture(photos.filePath("d.png"), Qt::blue));
    const QString path = saver.Pack(LiveSettings(photos.path()));
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    const std::vector<QColor> all{Qt::red, Qt::green, Qt::blue, Qt::yellow};

    const std::vector<QColor> firstPass = Watch(
        all, [](const std::vector<QColor>& seen) { return seen.size() >= 4; }, 30s);
    EXPECT_EQ(firstPass, (std::vector<QColor>{Qt::red, Qt::green, Qt::blue, Qt::red}));

    // While red shows: blue goes, yellow comes between green and where blue was.
    ASSERT_TRUE(QFile::remove(photos.filePath("d.png")));
    ASSERT_TRUE(WritePicture(photos.filePath("b/e.png"), Qt::yellow));
    const std::vector<QColor> later = Watch(
        all,
        [](const std::vector<QColor>& seen) {
            return std::count(seen.begin(), seen.end(), QColor(Qt::yellow)) == 1 && seen.back() == Qt::red;
        },
        40s);
    ASSERT_GE(later.size(), 2u);
    EXPECT_EQ(std::count(later.begin(), later.end(), QColor(Qt::blue)), 0) << "a removed picture was shown";
    // Each pass is red, green, then yellow once it is found; never a picture twice running.
    for (std::size_t i = 1; i < later.size(); ++i) {
        const QColor expected = later[i - 1] == Qt::red ? QColor(Qt::green) : QColor(Qt::red);
        if (later[i] != Qt::yellow)
            EXPECT_EQ(later[i], expected) << "after " << later[i - 1].name().toStdString();
        else
            EXPECT_EQ(later[i - 1], Qt::green);
    }
    EXPECT_EQ(later.back(), Qt::red) << "yellow never came";
    EXPECT_EQ(run.state(), QProcess::Running);
}

// Folders that a simpler walk trips over: the show starts with what can be
// shown, or stays black and running where there is nothing.
TEST_F(LiveFolder, OddFoldersShowWhatTheyHoldAndNothingElse)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& root)> make;
        QString entry; // below root; written into the settings file as Latin-1
        bool green;
    };
    const std::vector<Case> cases = {
        {"an empty folder", [](const QString& root) { QDir().mkpath(root + "/empty"); }, "empty", false},
        {"a folder with a link back to itself",
         [](const QString& root) {
             WritePicture(root + "/loop/green.png", Qt::green);
             QFile::link(root + "/loop", root + "/loop/again");
         },
         "loop", true},
        {"a name that is not UTF-8",
         [](const QString& root) {
             // Made by its bytes: Qt would take the name for UTF-8.
             WritePicture(root + "/green.png", Qt::green);
             const std::string folder = root.toStdString() + "/Caf\xE9";
             std::filesystem::create_directory(folder);
             std::filesystem::rename(root.toStdString() + "/green.png", folder + "/green.png");
         },
         QString::fromLatin1("Caf\xE9"), true},
        {"a file named as a folder",
         [](const QString& root) { WritePicture(root + "/picture.png", Qt::green); }, "picture.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        c.make(root.path());
        PackedSaver odd;
        const QString path = odd.Pack(LiveSettings(root.path() + "/" + c.entry));
        ASSERT_FALSE(path.isEmpty());
        QProcess& run = x.Start(path, {"/s"});
        const bool green = XvfbSession::WaitFor(
            [&] { return PlainColour(x.Screenshot(), {Qt::green}) == Qt::green; }, c.green ? 15s : 3s);
        EXPECT_EQ(green, c.green);
        EXPECT_EQ(run.state(), QProcess::Running);
        StopProcess(run, 5000);
    }
}

// The engine alone, as xscreensaver's own "Vantroscreen" entry runs it: the
// folder that xscreensaver's settings name for image hacks, with the choices
// of its settings page.
TEST_F(LiveFolder, TheEngineUnderXScreenSaverShowsItsImageDirectory)
{
    const Unprivileged user;
    if (!user.reason.isEmpty())
        GTEST_SKIP() << user.reason.toStdString();
    if (QStandardPaths::findExecutable("xscreensaver").isEmpty())
        GTEST_SKIP() << "xscreensaver is not installed";
    QTemporaryDir home("/tmp/vantro-live-XXXXXX");
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
    const QString folder = home.filePath("My Photos");
    ASSERT_TRUE(WritePicture(folder + "/2024/red.png", Qt::red));
    const QString runtime = home.filePath("runtime");
    QDir().mkpath(runtime);
    const QString engine = vantro::test::BuildDir() + "/vantroscreen";
    QFile settings(home.filePath(".xscreensaver"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("mode:\t\tone\nselected:\t0\nlock:\t\tFalse\nsplash:\t\tFalse\nfade:\t\tFalse\n"
                   "unfade:\t\tFalse\ntimeout:\t0:30:00\nimageDirectory:\t" +
                   folder.toLocal8Bit() + "\nprograms:\t" + engine.toLocal8Bit() +
                   " -root --interval 1 --speed 1 --order in-order\\n\n");
    settings.close();
    for (const QString& path :
         {home.path(), folder, folder + "/2024", folder + "/2024/red.png", runtime, settings.fileName()})
        user.Give(path);
    QProcessEnvironment environment;
    environment.insert("HOME", home.path());
    environment.insert("DISPLAY", x.Display());
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("PATH", "/usr/bin:/bin");

    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    user.Start(daemon, "xscreensaver", {"--no-splash"});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    const auto asUser = [&](const QStringList& args) {
        QProcess command;
        command.setProcessEnvironment(environment);
        user.Start(command, "xscreensaver-command", args);
        return command.waitForFinished(10000) && command.exitCode() == 0;
    };
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return asUser({"-select", "1"}); }, 15s));
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return PlainColour(x.Screenshot(), {Qt::red}) == Qt::red; }, 20s))
        << "xscreensaver's window never showed the picture of its image folder";
    asUser({"-deactivate"});
    StopProcess(daemon, 5000);
}

} // namespace
