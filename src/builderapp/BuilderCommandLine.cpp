/*
 * Turns the builder's arguments into a BuilderCommandLine with QCommandLineParser. Help and
 * version end at once with status 0, and a parse error or a second saver ends with status 2.
 * Otherwise the single optional saver path is returned with no status.
 */
#include "builderapp/BuilderCommandLine.h"

#include <QCommandLineParser>

namespace vantro {

namespace {

const QString kProgram = QStringLiteral("vantroscreen-builder");

BuilderCommandLine Ended(int status, const QString& text)
{
    return {QString(), status, text};
}

BuilderCommandLine Refused(const QString& message)
{
    return Ended(2, kProgram + ": " + message + "\n");
}

} // namespace

BuilderCommandLine ParseBuilderCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Makes a screen saver of your own pictures and music.");
    const QCommandLineOption help({"h", "help"}, "Show this text and end.");
    const QCommandLineOption version({"v", "version"}, "Show the version and end.");
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument("saver", "A saver, or a settings file, to open for editing.", "[saver]");
    if (!parser.parse(arguments))
        return Refused(parser.errorText());
    if (parser.isSet(help)) {
        // The usage line names the program as a person types it, not the
        // path it was started by.
        const QString text = parser.helpText();
        // helpText begins with Qt's own usage line; everything from its first newline on is kept
        // after the replacement line.
        return Ended(0, "Usage: " + kProgram + " [options] [saver]" + text.mid(text.indexOf('\n')));
    }
    if (parser.isSet(version))
        return Ended(0, kProgram + " " VANTRO_VERSION "\n");
    const QStringList savers = parser.positionalArguments();
    if (savers.size() > 1)
        return Refused("one saver at a time, not " + QString::number(savers.size()));
    // value(0) gives an empty path when no saver is named, which means a new saver.
    return {savers.value(0), std::nullopt, QString()};
}

} // namespace vantro
