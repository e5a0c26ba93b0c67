#include "package/SaverPackage.h"

#include "package/FileNameChecks.h"
#include "package/PendingFile.h"
#include "package/RunContext.h"
#include "package/WorkFolder.h"
#include "package/ZipArchive.h"

#include <exception>
#include <fcntl.h>
#include <unistd.h>

namespace vantro {

std::string_view PackageMarker()
{
    // Each byte of "#qorvex#" with its bits flipped; the key is read at run
    // time so that the compiler cannot fold the marker back into the binary.
    static constexpr unsigned char kFlipped[] = {0xDC, 0x8E, 0x90, 0x8D, 0x89, 0x9A, 0x87, 0xDC};
    static const std::string marker = [] {
        volatile unsigned char key = 0xFF;
        std::string text;
        for (unsigned char c : kFlipped)
            text += char(c ^ key);
        return text;
    }();
    return marker;
}

namespace {

void StoreInWorkFolder(const std::string& workFolder, std::string_view bytes, const std::string& name)
{
    PendingFile file(workFolder);
    file.Write(bytes);
    file.Commit(name);
}

void CopyBlobToWorkFolder(const RunContext& context, std::uint64_t start, std::uint64_t end,
                          const std::string& name)
{
    PendingFile file(context.workFolder);
    context.saverFile.CopyRange(start, end, file);
    file.Commit(name);
}

} // namespace

PackageTail FindPackage(std::string_view tail)
{
    PackageTail package;
    const std::size_t marker = tail.find(PackageMarker());
    if (marker == std::string_view::npos)
        return package;
    package.found = true;
    const std::string_view rest = tail.substr(marker + PackageMarker().size());
    const std::size_t separator = rest.find(kPackageSeparator);
    if (separator != std::string_view::npos) {
        package.settingsName = std::string(rest.substr(0, separator));
        package.archive = rest.substr(separator + kPackageSeparator.size());
    }
    return package;
}

void OpenSaverPackage(RunContext& context, const Platform& platform)
{
    context.packageFound = false;
    context.runAsProgram = false;
    context.settingsName.clear();
    const std::string saverPath = platform.ExecutablePath();
    if (!context.saverFile.Open(saverPath))
        return;
    std::string tail;
    try {
        tail = context.saverFile.ReadTail(kPackageSearchLength);
    } catch (const std::exception&) {
        // An unreadable file has no package that could be used.
    }
    const PackageTail package = FindPackage(tail);
    if (!package.found) {
        context.saverFile.Close();
        return;
    }
    context.packageFound = true;
    context.runAsProgram = UpperExtension(saverPath) == ".EXE";
    const std::string& settingsName = context.settingsName = package.settingsName;
    const std::string& workFolder = context.workFolder;
    std::string& settingsPath = context.settingsPath;
    settingsPath.clear();
    // The name becomes a file of the work folder: one that would lie anywhere
    // else is no settings file of ours, and the defaults apply.
    if (workFolder.empty() || !IsPlainFileName(settingsName) || !IsPlainFileName(settingsName + "~"))
        return;
    settingsPath = workFolder + settingsName;
    try {
        // A copy left by an earlier saver must not stand in for a settings
        // file this package fails to deliver.
        ::unlink(settingsPath.c_str());
        if (!package.archive.empty()) {
            StoreInWorkFolder(workFolder, package.archive, settingsName + "~");
            ExtractZipArchive(settingsPath + "~", workFolder);
        }
    } catch (const std::exception&) {
        // A damaged archive leaves the settings file missing: the defaults.
    }
}

void ExtractBlob(const RunContext& context, const std::string& name, const std::string& targetName)
{
    const std::string& workFolder = context.workFolder;
    const SaverFile& saverFile = context.saverFile;
    if (workFolder.empty() || !saverFile.IsOpen() || !IsPlainFileName(targetName) ||
        !IsPlainFileName(targetName + "~"))
        return;
    const std::int32_t start = context.settingsFile.ReadInteger("zippos", name + "_1", 0);
    const std::int32_t end = context.settingsFile.ReadInteger("zippos", name + "_2", 0);
    // Offsets are checked against the file: a range outside it, inverted or
    // empty would read the wrong bytes or none, or everything there is.
    if (start <= 0 || end <= start || std::uint64_t(end) > saverFile.Size())
        return;
    CopyBlobToWorkFolder(context, std::uint64_t(start), std::uint64_t(end), targetName + "~");
    if (context.settingsFile.ReadBool("notzip", name, false))
        CopyBlobToWorkFolder(context, std::uint64_t(start), std::uint64_t(end), targetName);
    else
        ExtractZipArchive(workFolder + targetName + "~", workFolder);
}

std::string ProvideMpegDecoder(const RunContext& context)
{
    if (!context.packageFound)
        return {};
    if (RegularFileExists(context.systemFolder + kMpegDecoderName))
        return context.systemFolder + kMpegDecoderName;
    if (context.workFolder.empty())
        return {};
    const std::string extracted = context.workFolder + kMpegDecoderName;
    if (!RegularFileExists(extracted)) {
        try {
            ExtractBlob(context, kMpegDecoderName, kMpegDecoderName);
        } catch (const std::exception&) {
            // No copy of its own: the music tries the system's decoder.
        }
    }
    return RegularFileExists(extracted) ? extracted : std::string();
}

} // namespace vantro
