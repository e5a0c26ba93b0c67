#include "package/PathResolver.h"

#include "package/AsciiCase.h"
#include "package/FileNameChecks.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/WorkFolder.h"

#include <dirent.h>
#include <exception>
#include <sys/stat.h>
#include <vector>

namespace vantro {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// A folder entry: true when the folder exists; entry then becomes its local path.
bool ResolveFolder(std::string& entry)
{
    const std::optional<std::string> local = LocalPath(entry);
    struct stat status
    {
    };
    if (!local || ::stat(local->c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    entry = *local;
    return true;
}

// A file entry: true when the file exists; entry then becomes the file's path.
// Otherwise entry keeps what it named, in local form where it has one.
bool ResolveFile(std::string& entry)
{
    const std::optional<std::string> local = LocalPath(entry);
    if (!local)
        return false;
    const std::optional<std::string> found = FindFile(*local);
    entry = found ? *found : *local;
    return found.has_value();
}

// A media file of the package: the copy in the work folder, extracted from the
// blob blobName when it is not there yet.
bool LookUpInPackage(const RunContext& context, std::string& entry, const std::string& blobName)
{
    const std::string name = FileNamePart(entry);
    // Only a plain name can stay inside the work folder.
    if (context.workFolder.empty() || !IsPlainFileName(name))
        return false;
    entry = context.workFolder + name;
    if (std::optional<std::string> found = FindFile(entry)) {
        entry = *found;
        return true;
    }
    try {
        ExtractBlob(context, blobName, name);
    } catch (const std::exception&) {
        // The file did not appear; that is the answer.
    }
    if (std::optional<std::string> found = FindFile(entry)) {
        entry = *found;
        return true;
    }
    return false;
}

// A file without a package: relative to the saver's samples, then by its name
// in the building tool's folders and beside the saver.
bool SearchBesideSaver(const RunContext& context, std::string& entry)
{
    const bool absolute = entry.find(':') != std::string::npos || entry[0] == '/' || entry[0] == '\\';
    if (!absolute)
        entry = context.exeFolder + "sample/" + entry;
    if (ResolveFile(entry))
        return true;
    const std::string name = FileNamePart(entry);
    const std::string& builder = context.builderFolder;
    for (const std::string& candidate :
         {builder + name, builder + "sample/" + name, context.exeFolder + name}) {
        if (std::optional<std::string> found = FindFile(candidate)) {
            entry = *found;
            return true;
        }
    }
    return false;
}

// Turns entry into what it names, in place; true when that exists.
bool ResolveInPlace(const RunContext& context, std::string& entry)
{
    const std::string blobName = FileNamePart(entry);
    RestoreEquals(entry);
    if (entry.empty())
        return false;
    if (entry.find("://") != std::string::npos) {
        StripPrefix(entry, "(URL) ", true);
        return true;
    }
    if (entry.back() == '\\' || entry.back() == '/') {
        if (ResolveFolder(entry))
            return true;
        StripPrefix(entry, "(Favorites) ", true);
        return ResolveFolder(entry);
    }
    if (StartsWith(entry, "(URL) ")) {
        StripPrefix(entry, "(URL) ", true);
        return ResolveFile(entry);
    }
    if (StartsWith(entry, "(File) ")) {
        StripPrefix(entry, "(File) ", true);
        return context.packageFound ? LookUpInPackage(context, entry, blobName) : ResolveFile(entry);
    }
    for (const std::string_view prefix : {std::string_view("(Resource) "), std::string_view("(External) ")}) {
        if (StartsWith(entry, prefix)) {
            // The package put it into the work folder at start; the entry
            // itself keeps its prefix.
            std::string name = entry.substr(prefix.size());
            return ResolveFile(name);
        }
    }
    return context.packageFound ? LookUpInPackage(context, entry, blobName)
                                : SearchBesideSaver(context, entry);
}

} // namespace

std::string StripPrefix(std::string& entry, std::string_view prefix, bool rewriteEntry)
{
    if (!StartsWith(entry, prefix))
        return entry;
    std::string rest = entry.substr(prefix.size());
    if (rewriteEntry)
        entry = rest;
    return rest;
}

void RestoreEquals(std::string& text)
{
    std::string restored;
    restored.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool stars = text.compare(i, 2, "**") == 0;
        restored += stars ? '=' : text[i];
        i += stars ? 1 : 0;
    }
    text = std::move(restored);
}

std::string FileNamePart(std::string_view entry)
{
    const std::size_t last = entry.find_last_of("\\/:");
    return std::string(last == std::string_view::npos ? entry : entry.substr(last + 1));
}

std::optional<std::string> LocalPath(std::string_view path)
{
    if (path.find(':') != std::string_view::npos)
        return std::nullopt;
    std::string local(path);
    for (char& c : local)
        if (c == '\\')
            c = '/';
    return local;
}

std::optional<std::string> FindFile(const std::string& path)
{
    if (RegularFileExists(path))
        return path;
    const std::string folder(FolderPart(path));
    const std::string name(BaseName(path));
    if (name.empty())
        return std::nullopt;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* item = ::readdir(listing)) {
        const std::string_view candidate = item->d_name;
        if (AsciiEqualNoCase(candidate, name) && (!best || candidate < *best) &&
            RegularFileExists(folder + item->d_name))
            best = std::string(candidate);
    }
    ::closedir(listing);
    if (!best)
        return std::nullopt;
    return folder + *best;
}

std::optional<std::string> ResolveMediaEntry(const RunContext& context, std::string_view entry)
{
    std::string resolved(entry);
    if (!ResolveInPlace(context, resolved))
        return std::nullopt;
    return resolved;
}

} // namespace vantro
