#pragma once

#include <string>

namespace vantro {

// The settings reference for people who write a settings file by hand
// (docs/settings.md), made from the engine's field table: every section and
// key, its type, default and meaning.
std::string SettingsReference();

} // namespace vantro
