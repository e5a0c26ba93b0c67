#pragma once

#include "install/InstallLayout.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vantro {

// A saver that cannot be installed or uninstalled, said in one line.
class InstallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What uninstalling took back, for the person to be told.
struct UninstallReport
{
    // Each file removed, in the order removed.
    std::vector<std::string> removedFiles;
    // The xscreensaver settings file the saver's entry was taken out of, when
    // the file stays (other lines in it); empty otherwise.
    std::string editedSettingsFile;
};

// Installs savers for one user, where the desktop's screen savers find them:
// the saver in the savers folder (as NAME.scr, executable, NAME's blanks and
// other shell characters made '_'), an entry in xscreensaver's programs list
// and a desktop entry (NAME.desktop), both showing NAME as it is.
// Uninstalling takes back exactly those: a settings file untouched in
// between comes back byte for byte (and goes when installing made it). Two
// names that share file names do not take each other's files: the desktop
// entry's name says whose they are.
class SaverInstaller
{
public:
    explicit SaverInstaller(InstallLayout layout);

    // Installs the saver file under name (replacing a saver installed under
    // it before); returns the installed saver's path. The saver file must
    // carry a package. Nothing is written until every file is ready, and
    // each file appears whole. Throws InstallError, std::system_error.
    std::string Install(const std::string& saverPath, const std::string& name);
    // Throws InstallError when nothing is installed under name.
    UninstallReport Uninstall(const std::string& name);

    std::string InstalledSaverPath(const std::string& name) const;
    std::string DesktopEntryPath(const std::string& name) const;

private:
    void CheckName(const std::string& name) const;
    // The name of another saver installed in name's files; empty when they
    // are name's own or nobody's.
    std::string OtherOwner(const std::string& name) const;

    InstallLayout layout_;
};

} // namespace vantro
