#include "package/SaverPackage.h"

#include "package/FileNameChecks.h"
#include "package/PendingFile.h"
#include "package/SaverSettings.h"
#include "package/StartupState.h"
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

void StoreInWorkFolder(std::string_view bytes, const std::string& name)
{
    PendingFile file(WorkFolder);
    file.Write(bytes);
    file.Commit(name);
}

void CopyBlobToWorkFolder(std::uint64_t start, std::uint64_t end, const std::string& name)
{
    PendingFile file(WorkFolder);
    SaverFileStream.CopyRange(start, end, file);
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

void OpenSaverPackage(const Platform& platform)
{
    PackageFound = false;
    RunAsProgram = false;
    SettingsName.clear();
    const std::string saverPath = platform.ExecutablePath();
    if (!SaverFileStream.Open(saverPath))
        return;
    std::string tail;
    try {
        tail = SaverFileStream.ReadTail(kPackageSearchLength);
    } catch (const std::exception&) {
        // An unreadable file has no package that could be used.
    }
    const PackageTail package = FindPackage(tail);
    if (!package.found) {
        SaverFileStream.Close();
        return;
    }
    PackageFound = true;
    RunAsProgram = UpperExtension(saverPath) == ".EXE";
    SettingsName = package.settingsName;
    SettingsPath.clear();
    // The name becomes a file of the work folder: one that would lie anywhere
    // else is no settings file of ours, and the defaults apply.
    if (WorkFolder.empty() || !IsPlainFileName(SettingsName) || !IsPlainFileName(SettingsName + "~"))
        return;
    SettingsPath = WorkFolder + SettingsName;
    try {
        // A copy left by an earlier saver must not stand in for a settings
        // file this package fails to deliver.
        ::unlink(SettingsPath.c_str());
        if (!package.archive.empty()) {
            StoreInWorkFolder(package.archive, SettingsName + "~");
            ExtractArchive(SettingsPath + "~", WorkFolder);
        }
    } catch (const std::exception&) {
        // A damaged archive leaves the settings file missing: the defaults.
    }
}

void ExtractArchive(const std::string& archivePath, const std::string& destFolder)
{
    const std::string& folder = destFolder.empty() ? WorkFolder : destFolder;
    if (folder.empty())
        return;
    ExtractZipArchive(archivePath, folder);
}

void ExtractBlob(const std::string& name, const std::string& targetName)
{
    if (WorkFolder.empty() || !SaverFileStream.IsOpen() || !IsPlainFileName(targetName) ||
        !IsPlainFileName(targetName + "~"))
        return;
    const std::int32_t start = SettingsFile.ReadInteger("zippos", name + "_1", 0);
    const std::int32_t end = SettingsFile.ReadInteger("zippos", name + "_2", 0);
    // Offsets are checked against the file: a range outside it, inverted or
    // empty would read the wrong bytes or none, or everything there is.
    if (start <= 0 || end <= start || std::uint64_t(end) > SaverFileStream.Size())
        return;
    CopyBlobToWorkFolder(std::uint64_t(start), std::uint64_t(end), targetName + "~");
    if (SettingsFile.ReadBool("notzip", name, false))
        CopyBlobToWorkFolder(std::uint64_t(start), std::uint64_t(end), targetName);
    else
        ExtractArchive(WorkFolder + targetName + "~", WorkFolder);
}

std::string ProvideMpegDecoder()
{
    if (!PackageFound)
        return {};
    if (RegularFileExists(SystemFolder + kMpegDecoderName))
        return SystemFolder + kMpegDecoderName;
    if (WorkFolder.empty())
        return {};
    const std::string extracted = WorkFolder + kMpegDecoderName;
    if (!RegularFileExists(extracted)) {
        try {
            ExtractBlob(kMpegDecoderName, kMpegDecoderName);
        } catch (const std::exception&) {
            // No copy of its own: the music tries the system's decoder.
        }
    }
    return RegularFileExists(extracted) ? extracted : std::string();
}

} // namespace vantro
