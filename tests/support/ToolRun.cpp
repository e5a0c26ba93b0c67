/*
 * Runs built programs of the project as child processes and collects their exit code and both
 * outputs. All runs in one test program share a private runtime folder. It also writes input files
 * for those programs.
 */
#include "support/ToolRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro::test {

QString BuildDir()
{
    return QStringLiteral(VANTRO_TEST_BUILD_DIR);
}

ToolRun RunTool(const QStringList& arguments, const QProcessEnvironment& extra, const QString& workingFolder)
{
    return RunProgram(BuildDir() + "/vantro-tool", arguments, extra, workingFolder);
}

ToolRun RunProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra,
                   const QString& workingFolder)
{
    // Static: made on the first run, shared by every later one, removed when the test program
    // ends.
    static const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    // Variables from extra override the system's, XDG_RUNTIME_DIR included.
    environment.insert(extra);
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    // The test is marked failed but goes on; a hung program is killed so that it does not outlive
    // the test.
    EXPECT_TRUE(finished) << "did not finish: " << program.toStdString();
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    // Output is read only after the end, so a killed program yields whatever it wrote before.
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

QString WriteToolInput(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // On failure the test is marked failed and the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace vantro::test
