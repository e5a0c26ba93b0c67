#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

class QTemporaryDir;

namespace vantro::test {

// The build folder the tests were built in (where vantroscreen and
// vantro-tool are).
QString BuildDir();

struct ToolRun
{
    int exitCode = -1; // -1 when the tool crashed or did not finish
    std::string out;
    std::string err;
};

// Runs the built vantro-tool as outside checks run it. It gets a private
// runtime folder, so that its standard error holds only what it says itself,
// and the variables of environment over the test's own; it runs in
// workingFolder when one is given, else in the test's own.
ToolRun RunTool(const QStringList& arguments, const QProcessEnvironment& environment = {},
                const QString& workingFolder = {});

// Runs a built program as RunTool runs vantro-tool.
ToolRun RunProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment = {}, const QString& workingFolder = {});

// Writes bytes as the file name in folder, an input for the tool; its path.
QString WriteToolInput(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);

} // namespace vantro::test
