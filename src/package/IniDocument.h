#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace vantro {

// The settings file held in memory, in the dialect the building tool writes:
// "[name]" opens a section, every other line belongs to the section opened
// last and is kept unchanged and in order. Section and key names match
// without regard to ASCII letter case; the first occurrence of a name wins.
// Nothing is trimmed: "Key = 1" has the key "Key " and the value " 1".
class IniDocument
{
public:
    // Replaces the content with the file at path and remembers the path for
    // Save. A file that is missing or cannot be read leaves the content empty
    // (or holding what could be read) and returns the reason; the engine runs
    // on with its defaults, so most callers ignore it.
    std::error_code Load(const std::string& path);
    // Replaces the content with text, as if it were the file's bytes.
    void SetText(std::string_view text);
    // The content as Save writes it: "[name]", the lines, one empty line per
    // section, CR LF after every line.
    std::string Text() const;

    const std::string& FileName() const { return path_; }
    // True once Load has been called, whatever it found.
    bool Loaded() const { return loaded_; }

    std::string ReadString(std::string_view section, std::string_view key, const std::string& fallback) const;
    // Decimal, "$" hex or "0x" hex (see ParseSettingInteger); the fallback
    // when the key is missing or its value does not convert.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // An integer: 0 is false, any other number true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
    // The key of every line of the section in file order; a line without "="
    // gives an empty key. Empty when the section is missing.
    std::vector<std::string> SectionKeys(std::string_view section) const;
    // The name of every section in file order, as written (a name that
    // occurs twice is listed twice).
    std::vector<std::string> SectionNames() const;
    bool HasKey(std::string_view section, std::string_view key) const;

    // Replaces the key's line in place, or appends key=value at the end of the
    // section; a missing section is appended at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Replaces the file at FileName() with Text(). The new text goes to a
    // temporary file in the same folder, is flushed to disk and renamed over
    // the old file, so a crash or a full disk leaves the old file whole.
    // Throws std::system_error on failure; the old file is then untouched and
    // no temporary file is left. A file that exists but may not be written
    // is refused, as it would be when written in place.
    void Save() const;

private:
    // Names match without regard to ASCII letter case; a lookup hashes and
    // compares the name it is given, without folding a copy of it.
    struct FoldedHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual
    {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using NameIndex = std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual>;

    struct Section
    {
        std::string name;
        std::vector<std::string> lines;
        // Each key -> the index of its first line, so a lookup costs the same
        // however long the file is.
        NameIndex keyLines;

        void Append(std::string line);
        // The index of the first line whose key is key.
        std::optional<std::size_t> FindKey(std::string_view key) const;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    // The value of the first line of the section with that key.
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

    void AppendSection(std::string name);

    std::vector<Section> sections_;
    // Each section name -> the index of its first section.
    NameIndex sectionIndex_;
    std::string path_;
    bool loaded_ = false;
};

// Signed decimal with an optional sign; "$" followed by hex digits, or "0x" /
// "0X" followed by hex digits, is hexadecimal up to 8 digits' worth and wraps
// into the signed range like a 32-bit register ("$FFFFFFFF" is -1). Anything
// else, trailing characters or a value out of range included, gives nothing.
std::optional<std::int32_t> ParseSettingInteger(std::string_view text);
// Signed decimal only, same rules.
std::optional<std::int32_t> ParseDecimalInteger(std::string_view text);

} // namespace vantro
