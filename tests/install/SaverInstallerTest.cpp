// Installing a saver for one user and taking it back: the files it writes,
// what it refuses, and a home left as it was.
#include "install/SaverInstaller.h"
#include "install/XScreenSaverPrograms.h"
#include "package/SaverPackage.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vantro::InstallError;
using vantro::InstallLayout;
using vantro::SaverInstaller;
using vantro::test::ReadBytes;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;

// Passed to every installer as the launcher; the desktop entry names it in both Exec and TryExec,
// and Exec adds the installed saver path as its one argument.
const std::string kLauncher = "/usr/libexec/xscreensaver/vantroscreen-saver";

// The engine's bytes with a package at their end, as far as finding the
// package goes.
std::string SaverBytes(char fill)
{
    // 5000 filler bytes, then the package marker, then a short tail; only the fill byte varies, so
    // a test can tell which of two installs put its bytes in place.
    return std::string(5000, fill) + std::string(vantro::PackageMarker()) + "Saver.ini**PK-archive";
}

// The files below a folder with their bytes; folders left out (the ones
// install makes stay, as a user's data folders do).
std::map<std::string, std::string> Files(const std::string& root)
{
    // Snapshot marks each folder with the value "<folder>"; the other entries map a path to its
    // bytes.
    std::map<std::string, std::string> files = vantro::test::Snapshot(root);
    // Folders are dropped because install creates folders and uninstall leaves them, so a
    // before-and-after comparison of the home would fail on them alone.
    std::erase_if(files, [](const auto& entry) { return entry.second == "<folder>"; });
    return files;
}

class Installer : public testing::Test
{
protected:
    // The scratch folder holds the home and the saver files side by side, so writing a saver never
    // shows up in Files(Home()).
    std::string Home() const { return scratch / "home"; }
    // The data folder sits inside the home, so anything install writes there is covered by
    // snapshots of the home.
    InstallLayout Layout() const { return {Home(), Home() + "/.local/share", kLauncher}; }
    std::string Saver(const std::string& name, char fill = 'E') const
    {
        // Writing again under the same name replaces the file, which lets a test install new bytes
        // from the same source path.
        const std::string path = scratch / name;
        WriteBytes(path, SaverBytes(fill));
        return path;
    }

    // Declared before installer because installer is built from Layout(), which reads scratch;
    // reversing the two would read scratch before it is constructed.
    ScratchFolder scratch;
    SaverInstaller installer{Layout()};
    // Runs after the fixture is constructed, so the installer is built while the home folder does
    // not exist yet.
    void SetUp() override { std::filesystem::create_directory(Home()); }
};

TEST_F(Installer, PutsTheSaverItsListEntryAndDesktopEntryInPlace)
{
    // The blank in the shown name becomes an underscore in the file name: "My Holiday" gives
    // My_Holiday.scr.
    const std::string installed = installer.Install(Saver("Holiday.scr"), "My Holiday");
    EXPECT_EQ(installed, Home() + "/.local/share/vantroscreen/savers/My_Holiday.scr");
    EXPECT_EQ(ReadBytes(installed), SaverBytes('E'));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(installed.c_str(), &status), 0);
    // Checks only the owner's execute bit.
    EXPECT_TRUE(status.st_mode & S_IXUSR) << "the screen savers run it";

    // The settings file is read back through the same parser the installer edits it with.
    EXPECT_TRUE(vantro::XScreenSaverPrograms(ReadBytes(Home() + "/.xscreensaver")).Contains(installed));
    const std::string entry =
        ReadBytes(Home() + "/.local/share/applications/screensavers/My_Holiday.desktop");
    // The whole entry is compared byte for byte; Name keeps the blank that the file name replaced.
    EXPECT_EQ(entry, "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=My Holiday\n"
                     "Comment=Pictures passing one into the next, a Vantroscreen saver\n"
                     "Exec=" +
                         kLauncher + " " + installed +
                         "\n"
                         "TryExec=" +
                         kLauncher +
                         "\n"
                         "StartupNotify=false\n"
                         "Terminal=false\n"
                         "Categories=Screensaver;\n"
                         "OnlyShowIn=MATE;XFCE;\n");
}

// Uninstalling gives back the home as it was, whatever the settings file
// held (or that there was none), after installing once or twice.
TEST_F(Installer, UninstallLeavesTheHomeAsItWas)
{
    // The key "none" means no settings file is written; "own" holds a continued programs list
    // between other keys, and the last has its list on the key's line.
    const std::map<std::string, std::string> settingsFiles = {
        {"none", ""},
        {"own", "# mine\nmode:\t\tone\nselected:\t0\nprograms:\t\\\n\t\tmaze --root \\n\\\n\nlock: False\n"},
        {"list on one line", "programs: /x/a.scr -root"},
    };
    // std::map runs the cases in key order ("list on one line", "none", "own"); the removal at the
    // end of each pass keeps each case from seeing the previous one's settings file.
    for (const auto& [what, settings] : settingsFiles) {
        SCOPED_TRACE(what);
        if (what != "none")
            WriteBytes(Home() + "/.xscreensaver", settings);
        // A user file next to the data folder that uninstall must leave in place.
        WriteBytes(Home() + "/.local-note", "kept");
        const auto before = Files(Home());

        installer.Install(Saver("Show.scr", 'A'), "Show");
        const std::string afterFirst = ReadBytes(Home() + "/.xscreensaver");
        // A second install under the same name with other bytes must replace the saver file
        // without adding a second list entry.
        installer.Install(Saver("Show.scr", 'B'), "Show");
        EXPECT_EQ(ReadBytes(Home() + "/.xscreensaver"), afterFirst) << "one entry, however often installed";
        EXPECT_EQ(ReadBytes(installer.InstalledSaverPath("Show")), SaverBytes('B'));

        // After uninstall the home must match the snapshot, including a missing settings file in
        // the "none" case.
        installer.Uninstall("Show");
        EXPECT_EQ(Files(Home()), before);
        // A name with nothing installed is an error, not a silent success.
        EXPECT_THROW(installer.Uninstall("Show"), InstallError);
        std::filesystem::remove(Home() + "/.xscreensaver");
    }
}

// xscreensaver takes the first blank-separated word of an entry's command,
// quotes and all, as the program, and greys the entry when no such program
// is there; the name shown keeps the blanks.
TEST_F(Installer, TheListedProgramIsTheCommandsFirstWordWhateverTheName)
{
    // A plain name with a blank, one with an apostrophe, a double blank and letters beyond ASCII,
    // and one made of shell punctuation.
    for (const std::string name : {"Holiday pictures", "Ann's  Fotos — Été", "a$b;c&d(e)|f`g`*?!#~<>[]{}"}) {
        SCOPED_TRACE(name);
        const std::string installed = installer.Install(Saver("Show.scr"), name);
        const std::string settings = ReadBytes(Home() + "/.xscreensaver");
        // The name appears in double quotes, so the label is the name plus two quote characters.
        const std::size_t label = settings.find("\"" + name + "\"");
        ASSERT_NE(label, std::string::npos) << settings;
        // The command starts at the first character after the closing quote that is not a blank or
        // tab.
        const std::size_t command = settings.find_first_not_of(" \t", label + name.size() + 2);
        // The program runs up to the next blank, tab or backslash; in "\"Show\" \t/p/Show.scr
        // --root" it is /p/Show.scr.
        const std::string program =
            settings.substr(command, settings.find_first_of(" \t\\", command) - command);
        EXPECT_EQ(program, installed);
        // The word taken as the program must be an executable file.
        EXPECT_EQ(::access(program.c_str(), X_OK), 0) << program;

        const std::string entry = ReadBytes(installer.DesktopEntryPath(name));
        EXPECT_NE(entry.find("\nName=" + name + "\n"), std::string::npos) << entry;
        installer.Uninstall(name);
        // Uninstall removes the saver file each pass, so the next name starts from an empty
        // install.
        EXPECT_FALSE(std::filesystem::exists(installed));
    }
}

// Names that differ only where the file names cannot: the second does not
// take the first one's files, and each goes on replacing its own.
TEST_F(Installer, NamesSharingAFileNameDoNotReplaceEachOther)
{
    const auto before = Files(Home());
    const std::string installed = installer.Install(Saver("Show.scr", 'A'), "Holiday pictures");
    const auto installedFiles = Files(Home());
    // Per the test's comment, these differ from "Holiday pictures" only where file names cannot,
    // so they would land on the same files.
    for (const std::string other : {"Holiday_pictures", "Holiday'pictures"}) {
        SCOPED_TRACE(other);
        // Installing such a name is refused rather than overwriting the first name's saver, and
        // uninstalling it is refused too.
        EXPECT_THROW(installer.Install(Saver("Other.scr", 'B'), other), InstallError);
        EXPECT_THROW(installer.Uninstall(other), InstallError);
        // A refused install or uninstall leaves every file under the home as it was.
        EXPECT_EQ(Files(Home()), installedFiles);
    }
    // The owning name can still reinstall; it gets back the same path and replaces the bytes.
    EXPECT_EQ(installer.Install(Saver("Show.scr", 'C'), "Holiday pictures"), installed);
    EXPECT_EQ(ReadBytes(installed), SaverBytes('C'));
    installer.Uninstall("Holiday pictures");
    EXPECT_EQ(Files(Home()), before);
}

TEST_F(Installer, WritesTheSettingsFileThroughItsSymlinkAndKeepsItsMode)
{
    // The real settings file lives outside the home, with a mode other than the usual default.
    const std::string real = scratch / "dotfiles-xscreensaver";
    WriteBytes(real, "lock: False\n");
    ::chmod(real.c_str(), 0640);
    std::filesystem::create_symlink(real, Home() + "/.xscreensaver");

    installer.Install(Saver("Show.scr"), "Show");
    // The link must survive the edit; the new entry is found in the link's target.
    EXPECT_TRUE(std::filesystem::is_symlink(Home() + "/.xscreensaver"));
    EXPECT_TRUE(vantro::XScreenSaverPrograms(ReadBytes(real)).Contains(installer.InstalledSaverPath("Show")));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(real.c_str(), &status), 0);
    // The target keeps mode 0640 after the write, so an edit that made a new file would be caught
    // here.
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    installer.Uninstall("Show");
    EXPECT_TRUE(std::filesystem::is_symlink(Home() + "/.xscreensaver"));
    // Uninstall gives the target back its exact bytes, still through the link.
    EXPECT_EQ(ReadBytes(real), "lock: False\n");
}

TEST_F(Installer, RefusesNamesThatWouldChangeWhatALineMeans)
{
    const std::string saver = Saver("Show.scr");
    // Empty, hidden, a path separator, "..", a double quote, a backslash, a line break, a tab, and
    // percent signs alone and before a letter.
    for (const std::string name :
         {"", ".hidden", "a/b", "..", "say \"hi\"", "back\\slash", "two\nlines", "tab\there", "100%", "%f"}) {
        SCOPED_TRACE(name);
        // Uninstall refuses the same names, so neither call builds a path from them.
        EXPECT_THROW(installer.Install(saver, name), InstallError);
        EXPECT_THROW(installer.Uninstall(name), InstallError);
    }
    // No refused name may leave a settings file or data folder behind.
    EXPECT_FALSE(std::filesystem::exists(Home() + "/.xscreensaver"));
    EXPECT_FALSE(std::filesystem::exists(Home() + "/.local"));
    // Quotes of the other kind, spaces and letters beyond ASCII are fine.
    EXPECT_NO_THROW(installer.Install(saver, "Ann's  Fotos — Été"));
}

TEST_F(Installer, RefusesWhatIsNoSaverAndWritesNothing)
{
    // A file with no package marker, a path that does not exist, and a folder whose name ends in
    // .scr.
    WriteBytes(scratch / "engine", std::string(5000, 'E'));
    std::filesystem::create_directory(scratch / "folder.scr");
    for (const std::string& path : {scratch / "engine", scratch / "missing.scr", scratch / "folder.scr"}) {
        SCOPED_TRACE(path);
        try {
            installer.Install(path, "Show");
            ADD_FAILURE() << "installed";
        } catch (const InstallError& e) {
            // The error message must contain the path it refused.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // The home starts empty, so any file written before the refusal would show here.
    EXPECT_TRUE(Files(Home()).empty());
}

TEST_F(Installer, AFailedCopyLeavesNothingBehind)
{
    WriteBytes(Home() + "/.xscreensaver", "lock: False\n");
    const std::string saver = Saver("Show.scr");
    const auto before = Files(Home());
    {
        // The limit is smaller than the 5000-byte saver, so the copy fails; it lasts only for this
        // block.
        const vantro::test::FileSizeLimit diskFull(1000);
        EXPECT_THROW(installer.Install(saver, "Show"), std::system_error);
    }
    // The settings file written beforehand must be unchanged too, so nothing is edited when the
    // copy fails.
    EXPECT_EQ(Files(Home()), before);
}

TEST_F(Installer, AHomeThatCannotBeWrittenIsAnError)
{
    WriteBytes(scratch / "not-a-folder", "");
    // A home that is a regular file fails with a system error from the file system.
    SaverInstaller nowhere({scratch / "not-a-folder", scratch / "not-a-folder/.local/share", kLauncher});
    EXPECT_THROW(nowhere.Install(Saver("Show.scr"), "Show"), std::system_error);
    // An empty home is refused up front with InstallError instead.
    SaverInstaller noHome({"", "", kLauncher});
    EXPECT_THROW(noHome.Install(Saver("Show.scr"), "Show"), InstallError);
}

} // namespace
