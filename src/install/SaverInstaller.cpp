/*
 * Installs and uninstalls one user's saver in three places: a copy of the saver file, a desktop
 * entry, and the programs list in the xscreensaver settings file. Install checks the name, the
 * paths and the saver's package, prepares every file, then commits each in turn. Uninstall edits
 * or deletes the settings file, then removes the entry and the copy. The desktop entry's Name
 * decides which name the files at a stem belong to.
 */
#include "install/SaverInstaller.h"

#include "install/DesktopEntry.h"
#include "install/SaverName.h"
#include "install/XScreenSaverPrograms.h"
#include "package/FileNameChecks.h"
#include "package/PendingFile.h"
#include "package/SaverFile.h"
#include "package/SaverPackage.h"
#include "package/TextFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantro {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Makes folder and the folders above it that are missing, private to the
// user as desktop data folders are made.
void MakeFolders(const std::string& folder)
{
    // Starts at index 1 so the leading slash of an absolute path makes no empty part. For "/a/b"
    // it makes "/a", then "/a/b", because the npos substr gives the whole folder last.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            ThrowErrno("cannot make the folder " + part);
        if (slash == std::string::npos)
            return;
    }
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The xscreensaver settings file as it is now, when there is one.
std::optional<std::string> ReadSettings(const std::string& path)
{
    std::string text;
    const std::error_code error = ReadFileBytes(path, text);
    // A missing file is not an error: Install then builds on NewFileText and Uninstall on empty
    // text.
    if (error == std::errc::no_such_file_or_directory)
        return std::nullopt;
    if (error)
        throw std::system_error(error, "cannot read " + path);
    return text;
}

// A new text for the settings file at path, written in place of it: through
// a symlink (a settings file kept elsewhere stays there), keeping its mode.
class SettingsRewrite
{
public:
    SettingsRewrite(const std::string& path, const std::string& text)
    {
        char resolved[PATH_MAX];
        // Follows a symlink to the file it names, so the link stays. When realpath fails, as for a
        // file not there yet, the path itself is used.
        target_ = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
        struct stat status
        {
        };
        const bool existed = ::stat(target_.c_str(), &status) == 0;
        // The pending file is made in the target's own folder with the target's permission bits,
        // or 0644 when there is no target.
        file_ = std::make_unique<PendingFile>(FolderOf(target_), existed ? status.st_mode & 07777 : 0644);
        if (existed && ::fchmod(file_->Descriptor(), status.st_mode & 07777) != 0)
            ThrowErrno("cannot keep the mode of " + target_);
        file_->Write(text);
    }
    void Commit() { file_->Commit(std::string(BaseName(target_))); }

private:
    std::string target_;
    std::unique_ptr<PendingFile> file_;
};

// True when there was a file to remove.
bool RemoveFile(const std::string& path)
{
    if (::unlink(path.c_str()) == 0)
        return true;
    if (errno != ENOENT)
        ThrowErrno("cannot remove " + path);
    return false;
}

bool Exists(const std::string& path)
{
    struct stat status
    {
    };
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

SaverInstaller::SaverInstaller(InstallLayout layout) : layout_(std::move(layout)) {}

std::string SaverInstaller::InstalledSaverPath(const std::string& name) const
{
    return layout_.SaversFolder() + "/" + SaverFileStem(name) + ".scr";
}

std::string SaverInstaller::DesktopEntryPath(const std::string& name) const
{
    return layout_.DesktopEntryFolder() + "/" + SaverFileStem(name) + ".desktop";
}

std::string SaverInstaller::OtherOwner(const std::string& name) const
{
    std::string entry;
    // An entry that cannot be read means no other owner. A name that differs from the entry's Name
    // gives that Name back, as when "a b" finds the entry written for "a_b", which shares its
    // stem.
    if (ReadFileBytes(DesktopEntryPath(name), entry))
        return {};
    const std::string owner = DesktopEntryName(entry);
    return owner == name ? std::string() : owner;
}

void SaverInstaller::CheckName(const std::string& name) const
{
    // Refuses an empty home before anything else, since every path is built from home or dataHome.
    if (layout_.home.empty())
        throw InstallError("no home folder: HOME is not set");
    if (const std::string problem = SaverNameProblem(name); !problem.empty())
        throw InstallError("the name '" + name + "' " + problem);
}

std::string SaverInstaller::Install(const std::string& saverPath, const std::string& name)
{
    CheckName(name);
    if (const std::string owner = OtherOwner(name); !owner.empty())
        throw InstallError("the name '" + name + "' would replace the saver installed as '" + owner +
                           "': uninstall that one first, or choose another name");
    std::string installed = InstalledSaverPath(name);
    // Both paths go into the desktop entry's command, and the installed path also into the
    // programs list.
    for (const std::string& path : {installed, layout_.launcher})
        if (const std::string problem = InstallPathProblem(path); !problem.empty())
            throw InstallError("the path " + path + " " + problem);

    SaverFile saver;
    if (!saver.Open(saverPath))
        throw InstallError(saverPath + " is not a file that can be read");
    if (!FindPackage(saver.ReadTail(kPackageSearchLength)).found)
        throw InstallError(saverPath + " is not a saver file: it carries no package");

    // Every file is made ready before any takes its place.
    MakeFolders(layout_.SaversFolder());
    MakeFolders(layout_.DesktopEntryFolder());
    PendingFile copy(layout_.SaversFolder(), 0755);
    saver.CopyRange(0, saver.Size(), copy);
    PendingFile entry(layout_.DesktopEntryFolder(), 0644);
    entry.Write(DesktopEntryText(name, layout_.launcher, installed));
    const std::string settingsPath = layout_.XScreenSaverFile();
    const std::optional<std::string> settings = ReadSettings(settingsPath);
    // With no settings file the list is built onto NewFileText, which lets Uninstall recognise a
    // file that install made.
    XScreenSaverPrograms programs(settings.value_or(XScreenSaverPrograms::NewFileText()));
    std::optional<SettingsRewrite> rewrite;
    // When the saver is already listed, the settings file is not rewritten, so reinstalling under
    // a name leaves it as it is.
    if (!programs.Contains(installed)) {
        programs.Add(name, installed);
        rewrite.emplace(settingsPath, programs.Text());
    }

    // The saver copy is committed first, then the entry that runs it, then the settings that list
    // it.
    copy.Commit(std::string(BaseName(installed)));
    entry.Commit(std::string(BaseName(DesktopEntryPath(name))));
    if (rewrite)
        rewrite->Commit();
    return installed;
}

UninstallReport SaverInstaller::Uninstall(const std::string& name)
{
    CheckName(name);
    if (const std::string owner = OtherOwner(name); !owner.empty())
        throw InstallError("no saver is installed under the name '" + name + "' (its files are those of '" +
                           owner + "')");
    const std::string installed = InstalledSaverPath(name);
    const std::string entry = DesktopEntryPath(name);
    const std::string settingsPath = layout_.XScreenSaverFile();
    const std::optional<std::string> settings = ReadSettings(settingsPath);
    // A missing settings file reads as empty text, which holds no list, so Remove finds nothing.
    XScreenSaverPrograms programs(settings.value_or(""));
    const bool listed = programs.Remove(installed);
    // Any one trace is enough to go on: a listing, the saver copy or the entry. None at all is an
    // error.
    if (!listed && !Exists(installed) && !Exists(entry))
        throw InstallError("no saver is installed under the name '" + name + "'");

    UninstallReport report;
    const auto remove = [&](const std::string& path) {
        if (RemoveFile(path))
            report.removedFiles.push_back(path);
    };
    if (listed) {
        struct stat status
        {
        };
        // The file install began, with nothing but the saver's entry since.
        if (programs.Text() == XScreenSaverPrograms::NewFileText() &&
            ::lstat(settingsPath.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            // Text back to NewFileText means only install's own lines remain. A regular file is
            // then deleted outright, while a symlink or other kind is rewritten instead.
            remove(settingsPath);
        } else {
            SettingsRewrite(settingsPath, programs.Text()).Commit();
            report.editedSettingsFile = settingsPath;
        }
    }
    // The entry and then the copy are removed. Either may be missing already, and the report lists
    // only the files that were there.
    remove(entry);
    remove(installed);
    return report;
}

} // namespace vantro
