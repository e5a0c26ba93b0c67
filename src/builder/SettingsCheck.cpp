/*
 * Checks a settings file against the engine's field table and reports what the engine would read
 * differently from what is written, one text line per finding. CheckSettings walks each section
 * once and reports repeated and unknown names. It hands [Set] and [Caption] to CheckFieldSection,
 * which finds each key's field and asks Misreading how its value is read, and it hands the live
 * section to CheckLiveSection. It then tests media entries, [captions] keys and the files the read
 * settings name with the caller's MediaLookup, which SaverMediaLookup builds for a package or a
 * folder. NotSettingsReason stands apart: it rejects bytes before they are ever parsed as a file.
 */
#include "builder/SettingsCheck.h"

#include "builder/NearestName.h"
#include "builder/SaverEntries.h"
#include "package/AsciiCase.h"
#include "package/LiveSettings.h"
#include "package/PathResolver.h"
#include "package/SettingFields.h"
#include "package/SettingValues.h"

#include <algorithm>
#include <set>

namespace vantro {

namespace {

using S = SettingsRecord;

// CheckSettings accepts only the sections in these two lists, compared without regard to letter
// case; the keys of the media sections are also checked as entries.
constexpr std::string_view kMediaSections[] = {"Pictures", "Music", "Flash", "Video", "Web"};
// "captions" is a different section from "Caption": only "Caption" holds fields, while the keys of
// "captions" are checked against the picture names.
constexpr std::string_view kOtherSections[] = {"Set",    "Caption", "captions",  "effects",
                                               "zippos", "notzip",  kLiveSection};

// "[Name]", as the file writes a section.
std::string Bracketed(std::string_view section)
{
    std::string text = "[";
    return text.append(section).append("]");
}

// The candidates Nearest picks from for an unknown key: fields with an empty section are left out,
// as FieldOf skips them too.
std::vector<std::string_view> FieldNames()
{
    std::vector<std::string_view> names;
    for (const SettingField& field : SaverSettingFields())
        if (!field.section.empty())
            names.push_back(field.name);
    return names;
}

// The first field in table order whose name matches key with letter case ignored; null when no
// field that has a section has that name.
const SettingField* FieldOf(std::string_view key)
{
    for (const SettingField& field : SaverSettingFields())
        if (!field.section.empty() && AsciiEqualNoCase(field.name, key))
            return &field;
    return nullptr;
}

// What the engine reads from value for the field, when that is not what the
// value says; empty when it reads as written.
std::string Misreading(const SettingField& field, const std::string& value)
{
    // The default record's value as text, quoted in a finding when a non-number falls back to the
    // default.
    const std::string fallback = FormatSettingValue(SettingsRecord{}, field);
    const std::optional<std::int32_t> number = ParseSettingInteger(value);
    const auto notANumber = [&] { return "is no number: read as the default " + fallback; };
    // Chooses the check by the type of the record member the field points to; each branch returns
    // the finding's text, or empty.
    return std::visit(
        Overloaded{
            [&](bool S::*) -> std::string {
                if (!number)
                    return notANumber() + " (write 1 or 0)";
                // Any number but 0 counts as true, so "2" gives "reads as 1".
                if (*number != 0 && *number != 1)
                    return "reads as 1 (write 1 or 0)";
                return {};
            },
            [&](std::uint8_t S::*) -> std::string {
                if (!number)
                    return notANumber();
                // Only the low byte is kept: 300 gives 300 & 0xFF = 44, and -1 gives 255, so both
                // are reported because they differ from the written number.
                const int low = *number & 0xFF;
                // A written 0 already means no caption and passes. For Position this test comes
                // before the byte test, so a value whose low byte IsCaptionPlace rejects is
                // reported only here.
                if (field.name == "Position" && !IsCaptionPlace(low) && *number != 0)
                    return "reads as 0, no caption (positions are 1 to 5)";
                if (low != *number)
                    return "reads as " + std::to_string(low) + " (the value is one byte, 0 to 255)";
                return {};
            },
            [&](std::int32_t S::*) -> std::string { return number ? std::string() : notANumber(); },
            [&](Color S::*) -> std::string { return number ? std::string() : notANumber(); },
            [&](std::string S::*) -> std::string { return {}; },
            [&](EffectSet S::*) -> std::string {
                // Only items followed by a comma are read: "5,200,x" checks "5" and "200", lists
                // "200" as skipped, and leaves "x" in rest, which is reported below as ignored.
                std::string skipped;
                std::string_view rest = value;
                for (std::size_t comma = rest.find(','); comma != std::string_view::npos;
                     comma = rest.find(',')) {
                    const std::string_view item = rest.substr(0, comma);
                    const auto style = ParseDecimalInteger(item);
                    if (!style || *style < 0 || *style > 151)
                        skipped.append(skipped.empty() ? "'" : ", '").append(item).append("'");
                    rest.remove_prefix(comma + 1);
                }
                std::string problem;
                if (!skipped.empty())
                    problem = "skips " + skipped + " (styles are 1 to 150)";
                if (!rest.empty())
                    problem += (problem.empty() ? "" : "; ") +
                               ("ignores '" + std::string(rest) +
                                "' after the last comma (end the list with a comma)");
                return problem;
            },
        },
        field.member);
}

// The settings of pictures found in live folders: their captions, by name
// (the default) or by date.
void CheckLiveSection(const IniDocument& file, const std::string& section, std::vector<std::string>& findings)
{
    // Only kLiveCaptionsKey is known here. Keys and values are compared exactly, letter case
    // included, unlike in the field sections.
    for (const std::string& key : file.SectionKeys(section)) {
        if (key != kLiveCaptionsKey) {
            findings.push_back("[" + section + "] " + key +
                               ": unknown key (nearest known: " + kLiveCaptionsKey + ")");
            continue;
        }
        const std::string value = file.ReadString(section, key, "");
        // Any other value is reported as read as name, an empty value included.
        if (value != kLiveCaptionsByDate && value != "name")
            findings.push_back("[" + section + "] " + key + "=" + value +
                               ": read as name (the other value is " + kLiveCaptionsByDate + ")");
    }
}

// Checks the keys of [Set] or [Caption] in file order. Each branch moves on to the next key, so
// the first problem found for a key is its only finding.
void CheckFieldSection(const IniDocument& file, std::string_view section, std::vector<std::string>& findings)
{
    std::set<std::string> seen;
    for (const std::string& key : file.SectionKeys(section)) {
        const std::string where = Bracketed(section) + " ";
        // SectionKeys gives an empty key for a line with no '='.
        if (key.empty()) {
            findings.push_back(where + "a line without '=' is ignored");
            continue;
        }
        // Repeats are found by lower-cased key before the field lookup, so a repeated unknown key
        // is reported as repeated rather than as unknown a second time.
        if (!seen.insert(AsciiLower(key)).second) {
            findings.push_back(where + key + ": given twice; the first counts");
            continue;
        }
        const SettingField* field = FieldOf(key);
        if (!field) {
            std::string finding =
                where + key + ": unknown key (nearest known: " + Nearest(key, FieldNames()) + ")";
            // Keys are not trimmed, so "Key = 5" yields the key "Key " and this hint. key cannot
            // be empty here, because empty keys were handled above.
            if (key.front() == ' ' || key.back() == ' ')
                finding += "; blanks around '=' belong to the key";
            findings.push_back(finding);
            continue;
        }
        if (!AsciiEqualNoCase(field->section, section)) {
            findings.push_back(where + key + ": belongs to [" + std::string(field->section) +
                               "], and is not read here");
            continue;
        }
        const std::string value = file.ReadString(section, key, "");
        const std::string problem = Misreading(*field, value);
        if (!problem.empty())
            findings.push_back(where + key + "=" + value + ": " + problem);
    }
}

// Entries that name no single file are not looked up: empty ones, URLs (containing "://") and
// folders (ending in a slash or a backslash).
void CheckEntry(const std::string& where, const std::string& entry, const MediaLookup& hasFile,
                std::vector<std::string>& findings)
{
    if (entry.empty() || entry.find("://") != std::string::npos || entry.back() == '\\' ||
        entry.back() == '/')
        return;
    std::string name = entry;
    // The kind prefixes are stripped only for the lookup; the finding still quotes the entry as
    // written.
    for (const std::string_view prefix : {std::string_view("(Resource) "), std::string_view("(External) ")})
        StripPrefix(name, prefix, true);
    if (!hasFile(name))
        findings.push_back(where + entry + ": no such file or blob");
}

} // namespace

// Tests the leading bytes against a few named signatures, then looks for any NUL byte, and only
// then parses the text. Empty bytes match no signature and reach the parse, which finds no
// section.
std::string NotSettingsReason(std::string_view bytes)
{
    const auto startsWith = [&](std::string_view magic) { return bytes.substr(0, magic.size()) == magic; };
    if (startsWith("\xFF\xD8\xFF"))
        return "it is a JPEG picture";
    if (startsWith("\x89PNG"))
        return "it is a PNG picture";
    if (startsWith("GIF8"))
        return "it is a GIF picture";
    if (startsWith("PK\x03\x04"))
        return "it is a ZIP archive";
    if (startsWith("\x7F"
                   "ELF"))
        return "it is a program";
    if (bytes.find('\0') != std::string_view::npos)
        return "it holds binary data";
    IniDocument file;
    file.SetText(bytes);
    if (file.SectionNames().empty())
        return "it has no [section] line";
    return {};
}

// Findings come in a fixed order: section problems and field values in file order, then media
// entries, then [captions] keys, then the files named by [Set].
std::vector<std::string> CheckSettings(const IniDocument& file, const MediaLookup& hasFile)
{
    std::vector<std::string> findings;
    std::set<std::string> sections;
    for (const std::string& section : file.SectionNames()) {
        // Sections are told apart by lower-cased name; a repeat is reported and its keys are not
        // checked.
        if (!sections.insert(AsciiLower(section)).second) {
            findings.push_back("[" + section + "]: given twice; only the first is read");
            continue;
        }
        const bool known = std::any_of(std::begin(kMediaSections), std::end(kMediaSections),
                                       [&](std::string_view s) { return AsciiEqualNoCase(s, section); }) ||
                           std::any_of(std::begin(kOtherSections), std::end(kOtherSections),
                                       [&](std::string_view s) { return AsciiEqualNoCase(s, section); });
        if (!known) {
            std::vector<std::string_view> names(std::begin(kMediaSections), std::end(kMediaSections));
            names.insert(names.end(), std::begin(kOtherSections), std::end(kOtherSections));
            findings.push_back("[" + section + "]: unknown section (nearest known: [" +
                               Nearest(section, names) + "])");
            continue;
        }
        // Only these two hold fields. The media sections and [captions] are checked below, and the
        // other known sections are accepted as they are.
        if (AsciiEqualNoCase(section, "Set") || AsciiEqualNoCase(section, "Caption"))
            CheckFieldSection(file, section, findings);
        if (AsciiEqualNoCase(section, kLiveSection))
            CheckLiveSection(file, section, findings);
    }

    std::set<std::string> pictureNames;
    // Each key of a media section is an entry. For [Pictures], the bare file name after
    // FileNamePart and RestoreEquals is kept in lower case, so that it can be compared with a
    // caption's name.
    for (const std::string_view section : kMediaSections) {
        for (const std::string& entry : file.SectionKeys(section)) {
            CheckEntry(Bracketed(section) + " ", entry, hasFile, findings);
            if (section == "Pictures") {
                std::string name = FileNamePart(entry);
                RestoreEquals(name);
                pictureNames.insert(AsciiLower(name));
            }
        }
    }
    // A caption key matches a picture by file name with letter case ignored; an empty key is
    // skipped.
    for (const std::string& key : file.SectionKeys("captions"))
        if (!key.empty() && !pictureNames.count(AsciiLower(key)))
            findings.push_back("[captions] " + key + ": no picture of that name in [Pictures]");

    // The settings are read as the engine reads them, so each named file is looked up only when
    // the setting that uses it is on.
    SettingsRecord settings;
    ReadSettings(settings, file, std::string());
    if (settings.ShowSplash)
        CheckEntry("[Set] SplashImage=", settings.SplashImage, hasFile, findings);
    if (!settings.Back_Mode_UseColor)
        CheckEntry("[Set] Back_Image_Filename=", settings.Back_Image_Filename, hasFile, findings);
    if (settings.Build_UseStaticPreview)
        CheckEntry("[Set] Build_StaticImage=", settings.Build_StaticImage, hasFile, findings);
    return findings;
}

MediaLookup SaverMediaLookup(const IniDocument& file, bool fromPackage, const std::string& folder)
{
    // The package lookup holds file by reference and must not outlive it; the folder lookup keeps
    // its own copy of folder.
    if (fromPackage)
        return [&file](const std::string& entry) {
            // Any size will do: the offsets are checked, not read.
            return BlobOfEntry(file, {}, UINT64_MAX, entry).has_value();
        };
    return [folder](const std::string& entry) { return FileOfEntry(entry, folder).has_value(); };
}

} // namespace vantro
