#pragma once

#include "package/SaverSettings.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vantro {

// One scalar field of SettingsRecord: its key, the section it is read from
// (empty for a field that comes from no key), where it lives in the record,
// and what it means to a person writing a settings file (the settings
// reference, docs/settings.md, is made from it).
struct SettingField
{
    std::string_view name;
    std::string_view section;
    std::variant<bool SettingsRecord::*, std::uint8_t SettingsRecord::*, std::int32_t SettingsRecord::*,
                 Color SettingsRecord::*, std::string SettingsRecord::*, EffectSet SettingsRecord::*>
        member;
    std::string_view meaning = {};
};

// Visits SettingField::member with one lambda per field type.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelled out for compilers without class template argument deduction for
// aggregates (clang before 17).
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every scalar field in declaration order (the lists are not scalar).
std::span<const SettingField> SaverSettingFields();
// The field with that key name (exact spelling); null when there is none.
const SettingField* FindSettingField(std::string_view name);
// The fields WriteSettings writes, in the order it writes them.
std::span<const SettingField* const> WrittenSettingFields();

// The field's value as text: Booleans "1" / "0", numbers in decimal, colours
// as the signed 32-bit number the file holds, strings as they are, a style
// set as its members ascending, comma-separated.
std::string FormatSettingValue(const SettingsRecord& settings, const SettingField& field);

} // namespace vantro
