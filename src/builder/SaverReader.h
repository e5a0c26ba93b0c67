#pragma once

#include "builder/SaverDocument.h"

#include <string>

namespace vantro {

// Opens a saver for editing: the engine's file with a package (its settings,
// and its blobs, read only when their bytes are needed), or a saver without
// one: a settings file, given itself or lying beside the saver as
// NAME.002, whose entries name files beside it. Pictures and tracks whose
// files are nowhere stay in the settings file as they were. The captions
// read back as the engine would show them. Throws std::runtime_error with a
// one-line message when there is nothing a saver could be made of.
SaverDocument OpenSaver(const std::string& path);

// The settings file of a saver as the engine would find it (see OpenSaver);
// its blobs are in "zippos" when it came from a package. Throws like it.
IniDocument ReadSaverSettings(const std::string& path, bool& fromPackage);

} // namespace vantro
