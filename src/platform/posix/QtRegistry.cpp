/*
 * Keeps preferences as INI files through QSettings, one file per key below a root folder. KeyFile
 * turns a key path into that file's name, and every read and write goes through it. Reads go
 * through ReadValue, which reports Missing when the file or the value is absent, and the typed
 * readers then check what the QVariant holds. Writes go through WriteValue, which first makes the
 * key's file with CreateKey and then syncs, so the returned status covers this write. Integers
 * come back as 32-bit signed words whether they were stored as numbers or as decimal text.
 */
#include "platform/posix/QtRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <charconv>
#include <limits>

namespace vantro {

namespace {

// An empty value name stands for the key's default value, kept under "Default".
QString ValueKey(std::string_view name)
{
    return name.empty() ? QStringLiteral("Default") : QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// A registry number is a 32-bit word: stored unsigned it reads back as the
// signed number with the same bits.
RegistryValue<std::int32_t> AsInteger(long long number)
{
    // Accepted range runs from INT32_MIN up to UINT32_MAX, so both signed and unsigned 32-bit
    // writes read back; 4294967296 or -2147483649 is WrongType.
    if (number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::uint32_t>::max())
        return {RegistryStatus::WrongType, 0};
    // Example: 4294967295 passes the check and comes back as -1, while -5 goes to 4294967291 and
    // back to -5.
    return {RegistryStatus::Ok, static_cast<std::int32_t>(static_cast<std::uint32_t>(number))};
}

} // namespace

// When the config location cannot be found the root is empty, so KeyFile names no file, every key
// reads as missing and every write fails.
QtRegistry::QtRegistry() : QtRegistry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
{
}

QtRegistry::QtRegistry(QString rootFolder) : root_(std::move(rootFolder)) {}

QString QtRegistry::KeyFile(std::string_view keyPath) const
{
    if (root_.isEmpty())
        return {};
    QStringList parts;
    // Both separators split the path and empty parts are dropped, so "\Software\\A//B" gives
    // Software, A, B. A "." or ".." part is not skipped: it makes the whole path name no key.
    for (const QString& part :
         QString::fromUtf8(keyPath.data(), qsizetype(keyPath.size()))
             .split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return {};
        parts.append(part);
    }
    // Only the first part is dropped, ignoring case, so "software\X" and "SOFTWARE/X" both map to
    // "<root>/X.conf"; a path of "Software" alone has nothing left and names no key.
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.isEmpty())
        return {};
    return root_ + QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1String(".conf");
}

bool QtRegistry::KeyExists(std::string_view keyPath) const
{
    const QString file = KeyFile(keyPath);
    // Only a regular file counts; a folder of that name is no key.
    return !file.isEmpty() && QFileInfo(file).isFile();
}

RegistryValue<QVariant> QtRegistry::ReadValue(std::string_view keyPath, std::string_view name) const
{
    if (!KeyExists(keyPath))
        return {RegistryStatus::Missing, {}};
    const QSettings settings(KeyFile(keyPath), QSettings::IniFormat);
    // A file that cannot be read or parsed is Failed, which callers can tell apart from a value
    // that is simply not there.
    if (settings.status() != QSettings::NoError)
        return {RegistryStatus::Failed, {}};
    QVariant value = settings.value(ValueKey(name));
    if (!value.isValid())
        return {RegistryStatus::Missing, {}};
    return {RegistryStatus::Ok, std::move(value)};
}

RegistryValue<std::string> QtRegistry::ReadString(std::string_view keyPath, std::string_view name) const
{
    const RegistryValue<QVariant> read = ReadValue(keyPath, name);
    if (!read.Ok())
        return {read.status, {}};
    // A comma-separated INI value reads as a list, which no string value is.
    if (read.value.typeId() != QMetaType::QString)
        return {RegistryStatus::WrongType, {}};
    return {RegistryStatus::Ok, read.value.toString().toStdString()};
}

RegistryValue<std::int32_t> QtRegistry::ReadInteger(std::string_view keyPath, std::string_view name) const
{
    const RegistryValue<QVariant> read = ReadValue(keyPath, name);
    if (!read.Ok())
        return {read.status, 0};
    switch (read.value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Number types go straight to AsInteger; text has to be parsed first.
        return AsInteger(read.value.toLongLong());
    case QMetaType::QString: {
        const std::string text = read.value.toString().toStdString();
        long long number = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, number);
        // All the text must be used: "12" and "-7" pass, while "12 ", "+3", "0x1F" and numbers
        // beyond long long are WrongType.
        if (text.empty() || ec != std::errc() || ptr != end)
            return {RegistryStatus::WrongType, 0};
        return AsInteger(number);
    }
    default:
        return {RegistryStatus::WrongType, 0};
    }
}

bool QtRegistry::CreateKey(std::string_view keyPath)
{
    const QString file = KeyFile(keyPath);
    if (file.isEmpty())
        return false;
    // An existing key file is left as it is.
    if (QFileInfo(file).isFile())
        return true;
    // mkpath makes every missing folder between the root and the file.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile key(file);
    // Append mode creates the file empty without cutting an existing one short; it closes when key
    // goes out of scope.
    return key.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool QtRegistry::WriteValue(std::string_view keyPath, std::string_view name, const QVariant& value)
{
    if (!CreateKey(keyPath))
        return false;
    QSettings settings(KeyFile(keyPath), QSettings::IniFormat);
    settings.setValue(ValueKey(name), value);
    // Sync writes now, so the status reports whether this value reached the file.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool QtRegistry::WriteString(std::string_view keyPath, std::string_view name, std::string_view value)
{
    return WriteValue(keyPath, name, QString::fromUtf8(value.data(), qsizetype(value.size())));
}

bool QtRegistry::WriteInteger(std::string_view keyPath, std::string_view name, std::int32_t value)
{
    // The number is written as text in the INI file and reads back through ReadInteger's text
    // branch.
    return WriteValue(keyPath, name, value);
}

} // namespace vantro
