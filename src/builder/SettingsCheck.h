#pragma once

#include "package/IniDocument.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

// Why bytes are no settings file at all (a picture, a program, a ZIP
// archive, text without a single "[section]" line); empty when they could
// be one.
std::string NotSettingsReason(std::string_view bytes);

// Whether a media entry of the settings file (the key as written, "**" and
// kind prefix included) has its file or blob.
using MediaLookup = std::function<bool(const std::string& entry)>;

// What the engine would make of the settings file other than what its
// writer meant, one finding per line of text:
// - a section or key it does not know (with the nearest one it knows), a
//   line without "=", a known key in another section than its own, a key
//   given twice (the first counts);
// - a value it reads as something else than written: a word or a number out
//   of range where a number belongs, a Boolean other than 0 or 1, a caption
//   position it reads as 0, style-list items it skips;
// - a media entry (pictures, music, the splash and background pictures)
//   whose file the lookup does not find.
std::vector<std::string> CheckSettings(const IniDocument& file, const MediaLookup& hasFile);

// The lookup for a saver's own settings: a blob in "zippos" for an entry of
// a package, else the file beside the settings file in folder (or in its
// "sample/" folder), as the engine looks for it.
MediaLookup SaverMediaLookup(const IniDocument& file, bool fromPackage, const std::string& folder);

} // namespace vantro
