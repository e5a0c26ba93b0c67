#include "builder/SettingsReference.h"

#include "package/SettingFields.h"

namespace vantro {

namespace {

using S = SettingsRecord;

constexpr std::string_view kIntroduction = R"(# Settings reference

<!-- Made by `vantro-tool settings --reference` from the engine's field table: do not edit by hand. -->

A saver's settings file is an INI file. `vantro-tool make` writes one for you; this page is for editing one by
hand (then `vantro-tool pack` packs it and `vantro-tool settings --check FILE` finds what the engine would
read differently).

- A line `[Name]` opens a section; every other line is `key=value` in the section opened last. Lines that
  are empty or start with `;` are skipped.
- Section and key names match without regard to letter case; when a name is given twice, the first counts.
- Nothing is trimmed: `ImageInterval = 5` is the key `ImageInterval ` and does not set `ImageInterval`.
- A Boolean is `1` or `0`. A number is decimal (`$10` and `0x10` are hexadecimal). A colour is a number
  whose low byte is red, then green, then blue: 255 is red, 16711680 blue, 16777215 white.
- A missing key, or a value that is not a number where one belongs, gives the default.
)";

constexpr std::string_view kMediaSections = R"(
## Media sections

Each line of these sections is an entry, `=` and `1` (shown) or `0` (left out). An entry is a file name (with
a package: the name of a blob in the saver). A key cannot hold `=`: write `**` for each `=` of a file name
(`a**b.jpg` for `a=b.jpg`).

| Section | Entries |
|---|---|
| `[Pictures]` | the pictures, in the order `ImageSequence` 0 shows them |
| `[Music]` | the tracks: MP3, or any file the desktop's media player plays |
| `[captions]` | `NAME=TEXT`: the caption of the picture whose file name (with extension, no folder) is NAME. A picture without a line here shows its file name without the extension |
| `[effects]` | `NAME=LIST`: the styles (as `useeffects`) for the picture named NAME (`[` and `]` left out of the name) |
| `[Flash]`, `[Video]`, `[Web]` | lists of sister savers: carried, not shown by this engine |
| `[zippos]`, `[notzip]` | where each blob lies in the saver: written by `vantro-tool pack` and `make`, never by hand |
)";

std::string TypeOf(const SettingField& field)
{
    return std::visit(Overloaded{
                          [](bool S::*) { return std::string("Boolean"); },
                          [](std::uint8_t S::*) { return std::string("number, 0 to 255"); },
                          [](std::int32_t S::*) { return std::string("number"); },
                          [](Color S::*) { return std::string("colour"); },
                          [](std::string S::*) { return std::string("text"); },
                          [](EffectSet S::*) { return std::string("style list"); },
                      },
                      field.member);
}

std::string DefaultOf(const SettingField& field)
{
    if (std::holds_alternative<EffectSet S::*>(field.member))
        return "105 styles, below";
    const std::string value = FormatSettingValue(SettingsRecord{}, field);
    return value.empty() ? "(empty)" : "`" + value + "`";
}

std::string Table(std::string_view section)
{
    std::string text =
        "\n## [" + std::string(section) + "]\n\n| Key | Type | Default | Meaning |\n|---|---|---|---|\n";
    for (const SettingField& field : SaverSettingFields()) {
        // "useeffects" is read as section "set": the same section.
        if (field.section.empty() ||
            (field.section != section && !(section == "Set" && field.section == "set")))
            continue;
        text += "| `" + std::string(field.name) + "` | " + TypeOf(field) + " | " + DefaultOf(field) + " | " +
                std::string(field.meaning) + " |\n";
    }
    return text;
}

std::string DefaultStyles()
{
    std::string list;
    for (const SettingField& field : SaverSettingFields())
        if (std::holds_alternative<EffectSet S::*>(field.member))
            list = FormatSettingValue(SettingsRecord{}, field);
    return "\nThe default `useeffects`, when the key is missing:\n\n```\n" + list + ",\n```\n";
}

} // namespace

std::string SettingsReference()
{
    return std::string(kIntroduction) + Table("Set") + Table("Caption") + DefaultStyles() +
           std::string(kMediaSections);
}

} // namespace vantro
