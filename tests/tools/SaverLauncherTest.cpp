// vantroscreen-saver, the program desktop entries of installed savers start:
// it runs the user's own installed savers, with the switch of a hosted run,
// and nothing else.
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Checks that vantroscreen-saver starts only executables inside the user's own savers folder and
// passes them --root. SetUp creates that folder under a temporary home and puts an owner-only
// shell script there that prints its arguments. Launch runs the launcher with HOME pointed at the
// temporary home and returns its exit code and merged output. One test expects the script to run
// with --root. The other expects exit 1, a "vantroscreen-saver: " message and no run for each path
// outside the folder or not fit to start.
class SaverLauncher : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Savers()));
        // A stand-in saver that says how it was started.
        saver = MakeScript(Savers() + "/Show.scr");
    }

    QString Savers() const { return folder.filePath("home/.local/share/vantroscreen/savers"); }

    QString MakeScript(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"started with $*\"\n");
        file.close();
        // Owner-only permissions; the rejection test adds group write to one copy to get a saver
        // that is not the owner's alone.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // Exit status and output of the launcher given path.
    std::pair<int, QString> Launch(const QString& path) const
    {
        QProcess launcher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.filePath("home"));
        // Removing XDG_DATA_HOME keeps the caller's own setting from moving the savers folder away
        // from the temporary home.
        environment.remove("XDG_DATA_HOME");
        launcher.setProcessEnvironment(environment);
        // Merged channels, so the returned text holds both the script's output and the launcher's
        // error messages.
        launcher.setProcessChannelMode(QProcess::MergedChannels);
        launcher.start(vantro::test::BuildDir() + "/vantroscreen-saver", {path});
        EXPECT_TRUE(launcher.waitForFinished(10000));
        return {launcher.exitCode(), QString::fromLocal8Bit(launcher.readAll())};
    }

    QTemporaryDir folder;
    QString saver;
};

TEST_F(SaverLauncher, StartsAnInstalledSaverWithTheHostedSwitch)
{
    const auto [status, output] = Launch(saver);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_EQ(output, "started with --root\n");
}

TEST_F(SaverLauncher, StartsNothingOutsideTheUsersSaversFolder)
{
    const QString outside = MakeScript(folder.filePath("Elsewhere.scr"));
    ASSERT_TRUE(QFile::link(outside, Savers() + "/Link.scr"));
    const QString shared = MakeScript(Savers() + "/Shared.scr");
    QFile::setPermissions(shared, QFile::permissions(shared) | QFileDevice::WriteGroup);
    // Cases: a script outside the folder, a symlink inside it that points outside, a path whose
    // ".." parts resolve to vantroscreen/Show.scr one level above savers, a group-writable saver,
    // and a file that does not exist.
    for (const QString& path : {outside, Savers() + "/Link.scr", Savers() + "/../savers/../Show.scr", shared,
                                Savers() + "/None.scr"}) {
        SCOPED_TRACE(path.toStdString());
        const auto [status, output] = Launch(path);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(output.startsWith("vantroscreen-saver: ")) << output.toStdString();
        EXPECT_FALSE(output.contains("started")) << output.toStdString();
    }
}

} // namespace
