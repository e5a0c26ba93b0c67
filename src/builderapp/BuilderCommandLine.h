#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vantro {

// What the builder's command line asks for: a window with the saver it names
// (as a file manager's "Open with" and the desktop entry's %f give it), or
// text printed and the program ended at once, before any window.
struct BuilderCommandLine
{
    QString saverPath;             // the saver to open; empty for a new one
    std::optional<int> exitStatus; // set when the program ends at once
    QString output;                // what it prints: on standard output for 0, else on standard error
};

// Reads arguments as QCoreApplication::arguments() gives them (the program
// first, Qt's own options taken out): --help and --version print and end
// with status 0; an unknown option or more than one saver is one line and
// status 2.
BuilderCommandLine ParseBuilderCommandLine(const QStringList& arguments);

} // namespace vantro
