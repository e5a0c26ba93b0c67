#pragma once

#include "install/InstallLayout.h"

#include <stdexcept>
#include <string>

namespace vantro {

// A saver that cannot be installed or uninstalled, said in one line.
class InstallError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Installs savers for one user, where the desktop's screen savers find them:
// the saver in the savers folder (as NAME.scr, executable), an entry in
// xscreensaver's programs list and a desktop entry. Uninstalling takes back
// exactly those: a settings file untouched in between comes back byte for
// byte (and goes when installing made it).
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
    void Uninstall(const std::string& name);

    std::string InstalledSaverPath(const std::string& name) const;
    std::string DesktopEntryPath(const std::string& name) const;

private:
    void CheckName(const std::string& name) const;

    InstallLayout layout_;
};

} // namespace vantro
