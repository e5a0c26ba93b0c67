#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QVariant>

namespace vantro {

// The preferences store on top of QSettings. Each key is one INI file below
// the root folder (the user's config folder by default): the key path with a
// leading "Software" part dropped, so "\Software\Tessoral\Show.scr" is
// "<root>/Tessoral/Show.scr.conf", where QSettings would put the settings of
// organisation "Tessoral", application "Show.scr". The default value of a key
// is its value "Default". INI files keep no types, so an integer is any value
// that reads as a whole decimal number, and a string any plain text value.
class QtRegistry : public Registry
{
public:
    QtRegistry();
    explicit QtRegistry(QString rootFolder);

    bool KeyExists(std::string_view keyPath) const override;
    RegistryValue<std::string> ReadString(std::string_view keyPath, std::string_view name) const override;
    RegistryValue<std::int32_t> ReadInteger(std::string_view keyPath, std::string_view name) const override;

    bool CreateKey(std::string_view keyPath) override;
    bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value) override;
    bool WriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value) override;

private:
    // The key's file; empty when the path names no key (no parts, or a part
    // that would leave the root folder).
    QString KeyFile(std::string_view keyPath) const;
    RegistryValue<QVariant> ReadValue(std::string_view keyPath, std::string_view name) const;
    bool WriteValue(std::string_view keyPath, std::string_view name, const QVariant& value);

    QString root_;
};

} // namespace vantro
