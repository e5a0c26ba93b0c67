/*
 * Implements Registry in memory for tests. keys maps each exact key path to its named values, and
 * both reads go through Find, answering Missing when the key or name is absent and WrongType when
 * the stored kind differs from the one asked for. Both writes call CreateKey first, so writing
 * into a new path creates it. A successful write replaces any earlier value of either kind and
 * appends "key|name=value" to writes. refuseKeys makes key creation, and so every write, fail;
 * refuseWrites fails writes only.
 */
#pragma once

#include "platform/Registry.h"

#include <map>
#include <string>
#include <vector>

namespace vantro::test {

// A preferences store in memory: keys by exact path, each value a string or an
// integer. Writes are also recorded in order ("key|name=value"), and a test can
// make the store refuse to create keys or to write values.
class FakeRegistry : public Registry
{
public:
    struct Value
    {
        bool isInteger = false;
        std::string text;
        std::int32_t number = 0;
    };
    std::map<std::string, std::map<std::string, Value>> keys;
    std::vector<std::string> writes;
    bool refuseKeys = false;
    bool refuseWrites = false;

    // This is true for a key that was created but holds no values.
    bool KeyExists(std::string_view keyPath) const override { return keys.count(std::string(keyPath)) != 0; }

    RegistryValue<std::string> ReadString(std::string_view keyPath, std::string_view name) const override
    {
        const Value* value = Find(keyPath, name);
        if (!value)
            return {RegistryStatus::Missing, {}};
        if (value->isInteger)
            return {RegistryStatus::WrongType, {}};
        return {RegistryStatus::Ok, value->text};
    }

    RegistryValue<std::int32_t> ReadInteger(std::string_view keyPath, std::string_view name) const override
    {
        const Value* value = Find(keyPath, name);
        if (!value)
            return {RegistryStatus::Missing, 0};
        if (!value->isInteger)
            return {RegistryStatus::WrongType, 0};
        return {RegistryStatus::Ok, value->number};
    }

    bool CreateKey(std::string_view keyPath) override
    {
        if (refuseKeys)
            return false;
        // operator[] inserts an empty value map only when the path is absent and leaves an
        // existing one alone, so creating a key twice keeps its values.
        keys[std::string(keyPath)];
        return true;
    }

    bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value) override
    {
        // refuseWrites is checked before CreateKey, so a refused write creates no key and records
        // nothing.
        if (refuseWrites || !CreateKey(keyPath))
            return false;
        keys[std::string(keyPath)][std::string(name)] = {false, std::string(value), 0};
        writes.push_back(std::string(keyPath) + '|' + std::string(name) + '=' + std::string(value));
        return true;
    }

    bool WriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value) override
    {
        if (refuseWrites || !CreateKey(keyPath))
            return false;
        // An integer write over a string value turns it into an integer, so a later ReadString
        // gives WrongType.
        keys[std::string(keyPath)][std::string(name)] = {true, {}, value};
        writes.push_back(std::string(keyPath) + '|' + std::string(name) + '=' + std::to_string(value));
        return true;
    }

private:
    const Value* Find(std::string_view keyPath, std::string_view name) const
    {
        const auto key = keys.find(std::string(keyPath));
        if (key == keys.end())
            return nullptr;
        const auto value = key->second.find(std::string(name));
        return value == key->second.end() ? nullptr : &value->second;
    }
};

} // namespace vantro::test
