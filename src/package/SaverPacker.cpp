#include "package/SaverPacker.h"

#include "package/AsciiCase.h"
#include "package/FileNameChecks.h"
#include "package/IniDocument.h"
#include "package/PendingFile.h"
#include "package/SaverPackage.h"
#include "package/TextFile.h"
#include "package/WorkFolder.h"
#include "package/ZipArchive.h"

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>

namespace vantro {

namespace {

std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    if (const std::error_code error = ReadFileBytes(path, bytes))
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    return bytes;
}

// The blob's key in the settings file: its file name with "**" for "=".
std::string BlobKey(const std::string& name)
{
    std::string key;
    for (const char c : name)
        key += c == '=' ? std::string("**") : std::string(1, c);
    // A line starting with ';' is a comment and one in brackets a section:
    // such a key would be lost, and the blob with it.
    if (!IsPlainFileName(name) || key.find_first_of("\r\n") != std::string::npos || key[0] == ';' ||
        (key[0] == '[' && key.back() == ']'))
        throw std::runtime_error("the file name '" + name + "' cannot name a blob in the settings file");
    return key;
}

// The last bytes written so far, as far back as the engine will search.
void KeepTail(std::string& tail, std::string_view bytes)
{
    if (bytes.size() >= kPackageSearchLength) {
        tail.assign(bytes.substr(bytes.size() - kPackageSearchLength));
        return;
    }
    tail += bytes;
    if (tail.size() > kPackageSearchLength)
        tail.erase(0, tail.size() - kPackageSearchLength);
}

} // namespace

void PackSaver(const std::string& enginePath, const std::string& settingsPath,
               const std::vector<PackBlob>& blobs, const std::string& outPath, const PackProgress& progress)
{
    auto report = [&](std::size_t done) {
        if (progress && !progress(done, blobs.size()))
            throw PackCancelled();
    };
    const std::string engine = ReadWhole(enginePath);
    // A blob at offset 0 would read as "no blob".
    if (engine.empty())
        throw std::runtime_error("the engine " + enginePath + " is empty");
    IniDocument settings;
    settings.SetText(ReadWhole(settingsPath));
    const std::string settingsName(BaseName(settingsPath));
    if (!IsPlainFileName(settingsName + "~") || settingsName.find(kPackageSeparator) != std::string::npos)
        throw std::runtime_error("the settings file's name '" + settingsName + "' cannot be packed");
    const std::string outName(BaseName(outPath));
    if (!IsPlainFileName(outName))
        throw std::runtime_error("'" + outPath + "' names no file");

    PendingFile out(outPath.substr(0, outPath.size() - outName.size()), 0777);
    out.Write(engine);
    std::string tail;
    KeepTail(tail, engine);
    std::uint64_t position = engine.size();
    std::set<std::string> keys;
    for (const PackBlob& blob : blobs) {
        report(std::size_t(&blob - blobs.data()));
        const std::string name = blob.name.empty() ? std::string(BaseName(blob.path)) : blob.name;
        const std::string key = BlobKey(name);
        // The settings file matches keys without regard to letter case.
        if (!keys.insert(AsciiLower(key)).second)
            throw std::runtime_error("two blobs are named '" + name + "'");
        const std::string bytes = ReadWhole(blob.path);
        const std::string content = blob.raw ? bytes : MakeZipArchive({{name, bytes}});
        const std::uint64_t end = position + content.size();
        if (end > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            throw std::runtime_error("the saver would pass 2 GiB, beyond the offsets a settings file holds");
        out.Write(content);
        KeepTail(tail, content);
        settings.WriteInteger("zippos", key + "_1", std::int32_t(position));
        settings.WriteInteger("zippos", key + "_2", std::int32_t(end));
        settings.WriteBool("notzip", key, blob.raw);
        position = end;
    }

    std::string package(PackageMarker());
    package += settingsName;
    package += kPackageSeparator;
    package += MakeZipArchive({{settingsName, settings.Text()}});
    if (package.size() > kPackageSearchLength)
        throw std::runtime_error("the packed settings file is too large for the engine to find");
    // The engine takes the first marker within its search: none may come
    // before the real one.
    KeepTail(tail, package);
    if (tail.find(PackageMarker()) != tail.size() - package.size())
        throw std::runtime_error("the package marker " + std::string(PackageMarker()) +
                                 " occurs in the engine or a blob near the end; the saver would not open");
    out.Write(package);
    report(blobs.size());
    out.Commit(outName);
}

} // namespace vantro
