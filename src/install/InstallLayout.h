#pragma once

#include <string>

namespace vantro {

// Where an installed saver goes for one user: the saver itself, its desktop
// entry and xscreensaver's settings file, and the program that desktop
// entries start.
struct InstallLayout
{
    std::string home;     // the user's home folder
    std::string dataHome; // $XDG_DATA_HOME, by default home + "/.local/share"
    std::string launcher; // the installed program that starts a saver from a desktop entry

    // For the user who runs this: HOME (else the password database's home)
    // and XDG_DATA_HOME when it is an absolute path. Empty home when neither
    // names one.
    static InstallLayout ForCurrentUser(const std::string& launcher);

    std::string SaversFolder() const { return dataHome + "/vantroscreen/savers"; }
    std::string DesktopEntryFolder() const { return dataHome + "/applications/screensavers"; }
    std::string XScreenSaverFile() const { return home + "/.xscreensaver"; }
};

} // namespace vantro
