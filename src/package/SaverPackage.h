#pragma once

#include "platform/Platform.h"

#include <cstdint>
#include <string>
#include <string_view>

// A saver is the engine's file with a package appended: media blobs, then
// the marker, the settings file's name, "**" and a ZIP archive holding the
// settings file, the whole tail within the file's last 150000 bytes. The
// places of the blobs are in the settings file: "zippos" holds NAME_1 (first
// byte) and NAME_2 (the byte after the last), "notzip" NAME=1 for a blob that
// is the file itself rather than a ZIP archive holding it.
namespace vantro {

struct RunContext;

inline constexpr std::uint64_t kPackageSearchLength = 150000;
// The marker is never stored as such in the engine: a plain literal would sit
// in the engine's own bytes, and an engine small enough would then find a
// "package" in itself.
std::string_view PackageMarker();
inline constexpr std::string_view kPackageSeparator = "**";

// The music's MPEG decoder on this platform (the system's libmpg123); a saver
// may carry its own copy as a blob of this name.
inline constexpr const char* kMpegDecoderName = "libmpg123.so.0";

struct PackageTail
{
    bool found = false;       // the marker is there
    std::string settingsName; // empty when no "**" follows the marker
    std::string_view archive; // the settings archive's bytes, within the searched bytes
};

// Finds the package in the last bytes of a saver file: the first marker, the
// name up to the first "**" after it, the archive from there to the end.
PackageTail FindPackage(std::string_view tail);

// Looks for the package at the end of the running saver's file: sets the
// run's packageFound, runAsProgram (the file's extension is ".exe" in any
// letter case), settingsName and, with a package, settingsPath (workFolder +
// settingsName), keeps the file open in saverFile, and unpacks the settings file into the work folder. A
// package that is damaged (no "**", a settings name that is no plain file
// name, an empty or broken archive) still counts as found; its settings file
// is then missing, so the saver starts with the defaults. Reports nothing.
void OpenSaverPackage(RunContext& context, const Platform& platform);

// Copies the blob name out of the saver file into workFolder + targetName +
// "~" and turns it into workFolder + targetName: a byte-for-byte copy for a
// "notzip" blob, else by extracting that ZIP archive into the work folder.
// Does nothing without an open package, for a target that is not a plain
// file name, or when the blob's offsets are missing, not positive, inverted
// or past the end of the file. Throws std::exception when the blob cannot be
// read, unpacked or written.
void ExtractBlob(const RunContext& context, const std::string& name, const std::string& targetName);

// The decoder the music loads: with a package and no decoder in systemFolder,
// the package's blob kMpegDecoderName extracted into the work folder (never
// into systemFolder, which other savers and users load from). Returns the path
// to load it from; empty means the system's own by its name. Reports nothing.
std::string ProvideMpegDecoder(const RunContext& context);

} // namespace vantro
