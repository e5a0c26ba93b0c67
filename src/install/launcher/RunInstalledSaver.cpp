// vantroscreen-saver SAVER: starts a saver that `vantro-tool install` put in
// the savers folder of the user who runs it. Screen savers that read desktop
// entries (mate-screensaver, xfce4-screensaver) start only programs of their
// own folders; this one is installed there and starts nothing but the user's
// own installed savers, each with the switch that runs it in the window the
// screen saver gives in XSCREENSAVER_WINDOW.
#include "install/InstallLayout.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Refuse(const char* saver, const char* why)
{
    std::fprintf(stderr, "vantroscreen-saver: %s %s\n", saver, why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: vantroscreen-saver SAVER (a saver installed with vantro-tool install)\n", stderr);
        return 2;
    }
    const vantro::InstallLayout layout = vantro::InstallLayout::ForCurrentUser("");
    char saver[PATH_MAX];
    char folder[PATH_MAX];
    if (!::realpath(argv[1], saver))
        return Refuse(argv[1], std::strerror(errno));
    if (layout.home.empty() || !::realpath(layout.SaversFolder().c_str(), folder))
        return Refuse(argv[1], "is not in a savers folder of this user");
    const std::string path = saver;
    if (path.substr(0, path.find_last_of('/')) != folder)
        return Refuse(argv[1], "is not in the savers folder of this user");
    struct stat status
    {
    };
    // Only the user may have put it there.
    if (::stat(saver, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Refuse(argv[1], "is not a file of this user's own");
    char root[] = "--root";
    char* const arguments[] = {saver, root, nullptr};
    ::execv(saver, arguments);
    return Refuse(argv[1], std::strerror(errno));
}
