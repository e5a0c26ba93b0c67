#pragma once

#include "package/SaverSettings.h"
#include "platform/Registry.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vantro {

// The key that holds the user's own choices for one saver file: the file's
// name with its extension, without the folder ("\Software\Tessoral\Show.scr").
// A saver file that is renamed starts again from its settings file.
std::string UserPreferencesKey(std::string_view saverPath);

// Applies the user's stored choices over what the settings file gave: only
// the values that apply to this kind of saver (0 picture, 1 flash, 2 video,
// 3 web), in a fixed order. An absent key or value changes nothing; the first
// value that cannot be read (stored with another type, say) ends the reading,
// keeping what was applied before it. A caption position other than 1 to 5
// reads as 0 (none), as in the settings file.
void ReadUserPreferences(const Registry& registry, std::string_view saverPath, std::uint8_t saverKind,
                         SettingsRecord& settings);

// A preference value that the store refused to take.
class PreferenceWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Stores the choices the settings dialog offers, and the caption position it
// settled on, in a fixed order under the saver file's key. When the key cannot
// be opened or created nothing is written; a value the store refuses throws PreferenceWriteError, whose text
// names it (the values before it stay written).
void WriteUserPreferences(Registry& registry, std::string_view saverPath, const SettingsRecord& settings);

} // namespace vantro
