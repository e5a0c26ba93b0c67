#pragma once

#include "platform/Platform.h"

#include <string>
#include <string_view>

namespace vantro {

struct RunContext;

// The work folder's subfolder of the engine's own files (not blobs).
inline constexpr char kWorkSubfolderName[] = "tmp";

// True for a name that can only mean a file directly inside a folder: not
// empty, not "." or "..", no '/' or '\' (a folder part on either system), no
// NUL, and short enough for any file system here.
bool IsPlainFileName(std::string_view name);

// Sets the run's workFolder to the private temporary folder + "Qorvex/" (the
// one folder that every saver of the building tool shares) and systemFolder,
// and makes workFolder + "tmp/". workFolder stays empty when there is no private
// temporary folder or its "Qorvex" is not a real folder of this user (a
// symlink, say): nothing is extracted then, rather than extracted elsewhere.
// Failures are swallowed.
void PrepareWorkFolder(RunContext& context, const Platform& platform);

// Deletes every regular file directly in workFolder (nothing when it is
// empty), then in its "tmp"
// subfolder. Subfolders, symlinks and what they lead to stay; the folders are
// opened without following a symlink. Errors are swallowed: a file that
// cannot be deleted stays.
void CleanWorkFolder(const std::string& workFolder);

} // namespace vantro
