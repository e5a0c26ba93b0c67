#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vantro {

enum class RegistryStatus {
    Ok,
    Missing,   // no such key or no such value
    WrongType, // the value is stored with another type than the one asked for
    Failed,    // the store could not be read
};

template <class T> struct RegistryValue
{
    RegistryStatus status = RegistryStatus::Missing;
    T value{};

    bool Ok() const { return status == RegistryStatus::Ok; }
};

// The current user's preferences store: values under key paths. A key path
// names a key below the user's root, its parts separated by '\' or '/'
// ("\Software\Tessoral\Show.scr"); the empty value name is the key's default
// value. Strings are bytes as the engine holds them (UTF-8 here).
class Registry
{
public:
    virtual ~Registry() = default;

    // Whether the key can be opened without creating it.
    virtual bool KeyExists(std::string_view keyPath) const = 0;
    virtual RegistryValue<std::string> ReadString(std::string_view keyPath, std::string_view name) const = 0;
    virtual RegistryValue<std::int32_t> ReadInteger(std::string_view keyPath,
                                                    std::string_view name) const = 0;

    // Opens the key, creating it when missing; false when that fails.
    virtual bool CreateKey(std::string_view keyPath) = 0;
    // Write the value, creating the key when missing; false when the value
    // could not be stored.
    virtual bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value) = 0;
    virtual bool WriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value) = 0;
};

} // namespace vantro
