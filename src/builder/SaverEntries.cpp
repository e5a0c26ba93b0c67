/*
 * Decides whether a settings-file media entry names a file, and resolves such an entry either to a
 * byte range of a packaged saver file through its "zippos" offsets or to a file on disk near a
 * given folder.
 */
#include "builder/SaverEntries.h"

#include "package/PathResolver.h"

namespace vantro {

bool IsFileEntry(const std::string& entry)
{
    // Web addresses and entries ending in either separator are not files; the empty test comes
    // first so back() never runs on an empty string.
    if (entry.empty() || entry.find("://") != std::string::npos || entry.back() == '\\' ||
        entry.back() == '/')
        return false;
    for (const std::string_view prefix : {std::string_view("(Resource) "), std::string_view("(External) ")})
        if (entry.compare(0, prefix.size(), prefix) == 0)
            return false;
    return true;
}

std::optional<MediaSource> BlobOfEntry(const IniDocument& file, const std::string& saverPath,
                                       std::uint64_t saverSize, const std::string& entry)
{
    const std::string key = FileNamePart(entry);
    // Offsets live under KEY_1 and KEY_2; a missing key reads 0 and is rejected below, as is start
    // 100 with end 40, or an end past saverSize.
    const std::int32_t start = file.ReadInteger("zippos", key + "_1", 0);
    const std::int32_t end = file.ReadInteger("zippos", key + "_2", 0);
    if (start <= 0 || end <= start || std::uint64_t(end) > saverSize)
        return std::nullopt;
    // The blob takes the key with its equals signs restored, while "notzip" is still read under
    // the stored key.
    std::string name = key;
    RestoreEquals(name);
    return MediaSource{saverPath, name, std::uint64_t(start), std::uint64_t(end),
                       file.ReadBool("notzip", key, false)};
}

std::optional<std::string> FileOfEntry(std::string entry, const std::string& folder)
{
    RestoreEquals(entry);
    StripPrefix(entry, "(File) ", true);
    StripPrefix(entry, "(URL) ", true);
    // An entry that was nothing but a prefix resolves to nothing.
    if (entry.empty())
        return std::nullopt;
    const std::optional<std::string> local = LocalPath(entry);
    // An absolute path is tried as is, a relative one under folder + "sample/", and only then the
    // bare file name in folder.
    if (local && (*local)[0] == '/')
        if (auto found = FindFile(*local))
            return found;
    if (local && (*local)[0] != '/')
        if (auto found = FindFile(folder + "sample/" + *local))
            return found;
    return FindFile(folder + FileNamePart(entry));
}

} // namespace vantro
