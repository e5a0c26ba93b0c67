/*
 * Parses a settings file into sections of raw lines, answers case-folded lookups through two hash
 * indexes, and writes the text back through a temporary file. SetText and WriteString add sections
 * only through AppendSection and lines only through Section::Append or in-place replacement, so
 * sectionIndex_ and keyLines hold positions in sections_ and lines. Reads go FindSection, then
 * FindKey, then FindValue, and integer reads hand the value text to ParseSettingInteger.
 */
#include "package/IniDocument.h"

#include "package/AsciiCase.h"
#include "package/PendingFile.h"
#include "package/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vantro {

namespace {

bool IsSectionHeader(std::string_view line)
{
    return !line.empty() && line.front() == '[' && line.back() == ']';
}

// Parses the digits of text (no sign) in base; nothing unless every
// character is a digit of that base and the value fits in limit.
std::optional<std::uint64_t> ParseDigits(std::string_view text, int base, std::uint64_t limit)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    // from_chars reports a value too large for 64 bits as an error; the end check rejects "12x",
    // and the limit check rejects a value that fits 64 bits but not the caller's range.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || value > limit)
        return std::nullopt;
    return value;
}

std::system_error SaveError(int error, const std::string& what)
{
    return std::system_error(error, std::generic_category(), what);
}

} // namespace

std::optional<std::int32_t> ParseDecimalInteger(std::string_view text)
{
    bool negative = false;
    // A lone "-" or "+" leaves empty text, which ParseDigits rejects.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The limit is one larger for a negative number because -2147483648 fits 32 bits and
    // 2147483648 does not, so "-2147483648" passes and "2147483648" gives nothing.
    const auto magnitude = ParseDigits(text, 10, negative ? 2147483648ULL : 2147483647ULL);
    if (!magnitude)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(*magnitude)
                                              : static_cast<std::int64_t>(*magnitude));
}

std::optional<std::int32_t> ParseSettingInteger(std::string_view text)
{
    std::string_view hexDigits;
    // The size check sends a bare "0x" to the decimal parser, which rejects it; a bare "$" reaches
    // ParseDigits with empty text and is rejected there.
    if (text.starts_with('$'))
        hexDigits = text.substr(1);
    else if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X")))
        hexDigits = text.substr(2);
    else
        return ParseDecimalInteger(text);
    const auto value = ParseDigits(hexDigits, 16, 0xFFFFFFFFULL);
    if (!value)
        return std::nullopt;
    // Hex gives the 32 bits themselves, so colours such as $FFFFFFFF survive.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
}

std::error_code IniDocument::Load(const std::string& path)
{
    // Path and flag are set before reading, so Save targets this path and Loaded() is true even
    // when the read fails.
    path_ = path;
    loaded_ = true;
    std::string bytes;
    const std::error_code error = ReadFileBytes(path, bytes);
    // SetText runs even on error, so the old content is dropped and replaced by whatever bytes
    // were read.
    SetText(bytes);
    return error;
}

void IniDocument::SetText(std::string_view text)
{
    sections_.clear();
    sectionIndex_.clear();
    // An editor's UTF-8 mark would hide the first section header.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    for (std::string& line : SplitLines(text)) {
        // Empty and ';' lines are dropped and Text() never writes them back; lines before the
        // first header have no section and are discarded.
        if (line.empty() || line.front() == ';')
            continue;
        if (IsSectionHeader(line))
            AppendSection(line.substr(1, line.size() - 2));
        else if (!sections_.empty())
            sections_.back().Append(std::move(line));
    }
}

void IniDocument::AppendSection(std::string name)
{
    // emplace leaves an existing name alone, so a repeated section keeps pointing at its first
    // occurrence; size() taken before the push is the new section's position.
    sectionIndex_.emplace(name, sections_.size());
    sections_.push_back({std::move(name), {}, {}});
}

void IniDocument::Section::Append(std::string line)
{
    // A line without "=" has no key to match.
    if (const std::size_t equals = line.find('='); equals != std::string::npos)
        keyLines.emplace(line.substr(0, equals), lines.size());
    lines.push_back(std::move(line));
}

std::string IniDocument::Text() const
{
    std::string text;
    for (const Section& section : sections_) {
        text += '[';
        text += section.name;
        text += "]\r\n";
        for (const std::string& line : section.lines) {
            text += line;
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::size_t IniDocument::FoldedHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name)
        hash = (hash ^ std::uint8_t(AsciiLower(c))) * 1099511628211ull;
    return std::size_t(hash);
}

bool IniDocument::FoldedEqual::operator()(std::string_view a, std::string_view b) const
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const
{
    const auto it = sectionIndex_.find(name);
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section* IniDocument::FindSection(std::string_view name)
{
    // Reuses the const lookup and drops const from its result, since the object itself is not
    // const here.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

std::optional<std::size_t> IniDocument::Section::FindKey(std::string_view key) const
{
    const auto it = keyLines.find(key);
    return it == keyLines.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

std::optional<std::string_view> IniDocument::FindValue(std::string_view section, std::string_view key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return std::nullopt;
    const auto index = s->FindKey(key);
    if (!index)
        return std::nullopt;
    const std::string& line = s->lines[*index];
    // A line reached through keyLines holds an '=', so find never gives npos; the value is
    // everything after the first one, so "a=b=c" gives "b=c".
    return std::string_view(line).substr(line.find('=') + 1);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    const std::string& fallback) const
{
    const auto value = FindValue(section, key);
    return value ? std::string(*value) : fallback;
}

std::int32_t IniDocument::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const
{
    const auto value = FindValue(section, key);
    if (!value)
        return fallback;
    return ParseSettingInteger(*value).value_or(fallback);
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // The fallback passes through as 1 or 0, so a missing or non-numeric value gives it back,
    // while "2" or "-1" read true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::vector<std::string> IniDocument::SectionKeys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section)) {
        for (const std::string& line : s->lines) {
            const std::size_t equals = line.find('=');
            keys.push_back(equals == std::string::npos ? std::string() : line.substr(0, equals));
        }
    }
    return keys;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.name);
    return names;
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const
{
    return FindValue(section, key).has_value();
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    std::string line = std::string(key) + '=' + std::string(value);
    // One key is one line: a line break in a value would split it and could
    // smuggle in keys or sections of its own.
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    Section* s = FindSection(section);
    // A new section goes through AppendSection so sectionIndex_ learns it; the pointer is taken
    // after the push, which may move sections_.
    if (!s) {
        AppendSection(std::string(section));
        s = &sections_.back();
    }
    // Replacing keeps the line's position, so keyLines stays right; the caller's spelling is
    // written, so "KEY" over "key=1" leaves "KEY=…".
    if (const auto index = s->FindKey(key))
        s->lines[*index] = std::move(line);
    else
        s->Append(std::move(line));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void IniDocument::Save() const
{
    if (path_.empty())
        throw SaveError(ENOENT, "settings file has no path");
    const std::filesystem::path target(path_);
    struct stat old
    {
    };
    const bool exists = ::stat(path_.c_str(), &old) == 0;
    // Renaming would replace even a write-protected file; keep such a file
    // as protected as writing it in place would.
    if (exists && ::access(path_.c_str(), W_OK) != 0)
        throw SaveError(errno, "cannot write " + path_);

    // 0666 lets the umask decide, as for any new file; an existing file's
    // mode is copied over.
    PendingFile file(target.parent_path().string(), 0666);
    // Only a regular file's permission bits are copied, set-id and sticky bits included; otherwise
    // the new file keeps 0666 less the umask.
    if (exists && S_ISREG(old.st_mode))
        file.SetMode(old.st_mode & 07777);
    file.Write(Text());
    file.Commit(target.filename().string(), true);
}

} // namespace vantro
