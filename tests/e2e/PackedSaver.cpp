/*
 * Builds a saver the way the pack tool expects: each picture or file is written into a temporary
 * folder and its path is collected as a "--blob" argument. Pack then writes the settings text to
 * Saver.ini and runs the tool's pack command over the engine, the settings file and every
 * collected blob, in the order they were added. The result is an executable Show.scr in the same
 * folder. A file added after a Pack reaches only a later Pack.
 */
#include "PackedSaver.h"

#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

void PackedSaver::AddPicture(const QString& name, const QImage& picture)
{
    const QString path = folder_.filePath(name);
    // A failed save is recorded, but the path is still collected, so the later pack reports the
    // missing file.
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
    blobs_ << "--blob" << path;
}

void PackedSaver::AddPicture(const QString& name, QColor color, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    AddPicture(name, picture);
}

void PackedSaver::AddFile(const QString& name, const QByteArray& bytes)
{
    QFile file(FilePath(name));
    // Write failures, short writes included, are recorded under the file's name. The file is then
    // registered, which checks once more that it exists.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
    file.close();
    AddFile(name);
}

void PackedSaver::AddFile(const QString& name)
{
    EXPECT_TRUE(QFile::exists(FilePath(name))) << name.toStdString();
    blobs_ << "--blob" << FilePath(name);
}

QString PackedSaver::Pack(const QString& settings, const QString& engine)
{
    const QString ini = folder_.filePath("Saver.ini");
    QFile file(ini);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(settings.toLatin1());
    file.close();
    const QString saver = folder_.filePath("Show.scr");
    // With no engine given, the build folder's vantroscreen is packed. The blobs follow the fixed
    // arguments in the order they were added.
    const vantro::test::ToolRun run = vantro::test::RunTool(
        QStringList{"pack", "--engine",
                    engine.isEmpty() ? vantro::test::BuildDir() + "/vantroscreen" : engine, "--settings", ini,
                    "--out", saver} +
        blobs_);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    if (run.exitCode != 0)
        return {};
    // Owner-execute is set so the tests can start the saver directly as a program.
    QFile::setPermissions(saver, QFile::permissions(saver) | QFileDevice::ExeOwner);
    return saver;
}

QStringList FilesIn(const QString& folder)
{
    // System and Hidden add sockets, dot files and broken links to the ordinary files.
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden);
}
