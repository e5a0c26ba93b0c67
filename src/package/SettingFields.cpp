/*
 * Describes every scalar setting of SettingsRecord in one compile-time table, so code can find a
 * field by its key, reach its value through a pointer to member, and turn that value into the text
 * the settings file holds. kFields gives each key its section and its meaning. kWrittenKeys picks
 * the keys to write, in writing order, and kWrittenFields resolves them to table entries while the
 * program compiles. FormatSettingValue picks a formatter by the member's type through std::visit,
 * and FormatEffectSet handles style sets. All data here is constexpr and read-only, so the
 * functions share no mutable state and may be called in any order.
 */
#include "package/SettingFields.h"

#include <algorithm>
#include <array>

namespace vantro {

namespace {

using S = SettingsRecord;

// Shared section names, so every key of a section points at the same text. A key is read from the
// section named in its entry, compared as spelled here.
constexpr std::string_view kSet = "Set";
constexpr std::string_view kCaption = "Caption";

// The order here is the order SaverSettingFields hands out. Lookups by name search this table, so
// a key's spelling must match exactly, case included. The meaning strings are carried for people:
// no code in this file reads them. A field with an empty section, like TempImageFile, belongs to
// no section.
constexpr SettingField kFields[] = {
    {"ImageSize", kSet, &S::ImageSize,
     "how a picture is fitted: 0 one larger than the screen is shrunk to fit, 1 each at its own size (the "
     "centre of a larger one), 2 each scaled to fit the screen"},
    {"AllowReverseTransition", kSet, &S::AllowReverseTransition,
     "carried: kept in the file, no effect in this engine"},
    {"ClearOldImage", kSet, &S::ClearOldImage, "clear the shown picture before each transition"},
    {"ImageInterval", kSet, &S::ImageInterval,
     "seconds each picture stays after its transition (0 stops the show after the first picture)"},
    {"BackgroundColor", kSet, &S::BackgroundColor, "colour around and behind the pictures"},
    {"PicturePath", kSet, &S::PicturePath, "carried: kept in the file, no effect in this engine"},
    {"PlayMusic", kSet, &S::PlayMusic, "play the tracks of [Music] during the show"},
    {"RandomMusic", kSet, &S::RandomMusic, "play the tracks in random order"},
    {"LoopMusic", kSet, &S::LoopMusic, "start the tracks again after the last one"},
    {"MusicPath", kSet, &S::MusicPath, "carried: kept in the file, no effect in this engine"},
    {"EffectSpeed2", kSet, &S::EffectSpeed2, "transition speed, 1 (fastest) to 5 (slowest)"},
    // Read from "set", which names the same section in another case.
    {"useeffects", "set", &S::useeffects,
     "the styles a transition may use: numbers 1 to 150, each followed by a comma (see `vantro-tool "
     "styles`); empty means no transition effect"},
    {"ForceHide", kCaption, &S::ForceHide, "never show a caption"},
    {"Position", kCaption, &S::Position,
     "where captions go: 0 none, 1 below the picture, 2 above it, 3 at the bottom of the screen, 4 at the "
     "top, 5 at X, Y; other values read as 0"},
    {"X", kCaption, &S::X, "caption's left edge for Position 5, in pixels"},
    {"Y", kCaption, &S::Y, "caption's top edge for Position 5, in pixels"},
    {"FontName", kCaption, &S::FontName, "caption font family"},
    {"FontSize", kCaption, &S::FontSize, "caption font size in points"},
    {"FontColor", kCaption, &S::FontColor, "caption colour"},
    {"FontBold", kCaption, &S::FontBold, "bold captions"},
    {"FontItalic", kCaption, &S::FontItalic, "italic captions"},
    {"FontUnderline", kCaption, &S::FontUnderline, "underlined captions"},
    {"FontStrikeout", kCaption, &S::FontStrikeout, "struck-out captions"},
    {"MouseMove", kSet, &S::MouseMove, "moving the mouse ends the show"},
    {"MousePress", kSet, &S::MousePress, "a mouse button ends the show"},
    {"KeyboardPress", kSet, &S::KeyboardPress, "a key ends the show"},
    {"ShowCursor", kSet, &S::ShowCursor, "keep the mouse cursor visible and let the mouse not end the show"},
    {"OnlyEscKeyExit", kSet, &S::OnlyEscKeyExit, "only the Esc key ends the show"},
    {"FlashSize", kSet, &S::FlashSize, "flash saver setting: carried, no effect in this engine"},
    {"FlashQuality", kSet, &S::FlashQuality, "flash saver setting: carried, no effect in this engine"},
    {"FlashColor", kSet, &S::FlashColor, "flash saver setting: carried, no effect in this engine"},
    {"FlashMute", kSet, &S::FlashMute, "flash saver setting: carried, no effect in this engine"},
    {"FlashStopTime", kSet, &S::FlashStopTime, "flash saver setting: carried, no effect in this engine"},
    {"FlashDownloadTime", kSet, &S::FlashDownloadTime,
     "flash saver setting: carried, no effect in this engine"},
    {"FlashPreview", kSet, &S::FlashPreview, "flash saver setting: carried, no effect in this engine"},
    {"VideoSize", kSet, &S::VideoSize, "video saver setting: carried, no effect in this engine"},
    {"VideoMute", kSet, &S::VideoMute, "video saver setting: carried, no effect in this engine"},
    {"VideoDownloadTime", kSet, &S::VideoDownloadTime,
     "video saver setting: carried, no effect in this engine"},
    {"VideoShowStatus", kSet, &S::VideoShowStatus, "video saver setting: carried, no effect in this engine"},
    {"VideoPreview", kSet, &S::VideoPreview, "video saver setting: carried, no effect in this engine"},
    {"WebImage", kSet, &S::WebImage, "web saver setting: carried, no effect in this engine"},
    {"WebSound", kSet, &S::WebSound, "web saver setting: carried, no effect in this engine"},
    {"WebVideo", kSet, &S::WebVideo, "web saver setting: carried, no effect in this engine"},
    {"WebScript", kSet, &S::WebScript, "web saver setting: carried, no effect in this engine"},
    {"WebActiveX", kSet, &S::WebActiveX, "web saver setting: carried, no effect in this engine"},
    {"WebOffline", kSet, &S::WebOffline, "web saver setting: carried, no effect in this engine"},
    {"WebHideScrollBar", kSet, &S::WebHideScrollBar, "web saver setting: carried, no effect in this engine"},
    {"WebFlatBorder", kSet, &S::WebFlatBorder, "web saver setting: carried, no effect in this engine"},
    {"WebStopPopup", kSet, &S::WebStopPopup, "web saver setting: carried, no effect in this engine"},
    {"WebInterval", kSet, &S::WebInterval, "web saver setting: carried, no effect in this engine"},
    {"WebMaxInterval", kSet, &S::WebMaxInterval, "web saver setting: carried, no effect in this engine"},
    {"WebShowStatus", kSet, &S::WebShowStatus, "web saver setting: carried, no effect in this engine"},
    {"WebLastPage", kSet, &S::WebLastPage, "web saver setting: carried, no effect in this engine"},
    {"ScrName", kSet, &S::ScrName, "the saver's title, shown in its settings dialog"},
    {"RandomPosition", kSet, &S::RandomPosition, "place each picture at a random spot instead of the centre"},
    {"BuildName", kSet, &S::BuildName,
     "the saver's name as its maker gave it: carried, no effect in this engine"},
    {"BuildAuthor", kSet, &S::BuildAuthor,
     "the maker's name: carried, no effect in this engine (the dialog shows Author)"},
    {"BuildWebsite", kSet, &S::BuildWebsite,
     "the maker's web address: carried, no effect in this engine (the dialog shows Website)"},
    {"BuildEmail", kSet, &S::BuildEmail,
     "the maker's e-mail: carried, no effect in this engine (the dialog shows ScrEmail)"},
    {"IconFile", kSet, &S::IconFile, "carried: kept in the file, no effect in this engine"},
    {"ImageEncrypt", kSet, &S::ImageEncrypt,
     "picture files beside a saver without a package are stored with every byte inverted"},
    {"HideQorvexText", kSet, &S::HideQorvexText, "hide the credit line of the settings dialog"},
    {"Build_NotCreateIcons", kSet, &S::Build_NotCreateIcons,
     "carried: kept in the file, no effect in this engine"},
    {"Build_DisableSetupPrompt", kSet, &S::Build_DisableSetupPrompt,
     "carried: kept in the file, no effect in this engine"},
    {"NoUserSetting", kSet, &S::NoUserSetting,
     "the settings dialog offers the person no settings of their own"},
    // Set at start-up from the saver's folder, never read from the file.
    {"TempImageFile", "", &S::TempImageFile, "set at start-up, never read from the file"},
    {"Back_Mode_UseColor", kSet, &S::Back_Mode_UseColor,
     "the background is BackgroundColor (0: the picture Back_Image_Filename)"},
    {"Back_Image_UseTiled", kSet, &S::Back_Image_UseTiled, "the background picture is tiled (0: stretched)"},
    {"Back_Image_Filename", kSet, &S::Back_Image_Filename,
     "the background picture, a media entry like those of [Pictures]"},
    {"Back_Image_Path", kSet, &S::Back_Image_Path,
     "carried; a missing key reads as the building tool's folder + background/"},
    {"Author", kSet, &S::Author, "the maker's name, shown in the settings dialog"},
    {"Website", kSet, &S::Website, "the maker's web address, shown in the settings dialog"},
    {"ScrEmail", kSet, &S::ScrEmail, "the maker's e-mail, shown in the settings dialog"},
    {"MediaPlayerMp3", kSet, &S::MediaPlayerMp3,
     "play MP3 tracks through the desktop's media player instead of the MPEG decoder"},
    {"TransparentMode", kSet, &S::TransparentMode, "pictures are drawn with TransparentModeColor left out"},
    {"TransparentModeColor", kSet, &S::TransparentModeColor, "the colour left out in TransparentMode"},
    {"ShowSplash", kSet, &S::ShowSplash, "show SplashImage first, without a transition"},
    {"SplashImage", kSet, &S::SplashImage, "the splash picture, a media entry like those of [Pictures]"},
    {"ImageSameMonitor", kSet, &S::ImageSameMonitor, "the same show on every monitor"},
    {"FlashSameMonitor", kSet, &S::FlashSameMonitor, "carried: kept in the file, no effect in this engine"},
    {"VideoSameMonitor", kSet, &S::VideoSameMonitor, "carried: kept in the file, no effect in this engine"},
    {"WebSameMonitor", kSet, &S::WebSameMonitor, "carried: kept in the file, no effect in this engine"},
    {"ImageSequence", kSet, &S::ImageSequence,
     "picture order: 0 in order, 1 shuffled as the show goes, 2 shuffled once at start (every picture once "
     "per round)"},
    {"FlashSequence", kSet, &S::FlashSequence, "order of [Flash]: carried, no effect in this engine"},
    {"VideoSequence", kSet, &S::VideoSequence, "order of [Video]: carried, no effect in this engine"},
    {"WebSequence", kSet, &S::WebSequence, "order of [Web]: carried, no effect in this engine"},
    {"Build_UseBanner", kSet, &S::Build_UseBanner, "show a banner picture in the settings dialog"},
    {"Build_HideTitle", kSet, &S::Build_HideTitle, "hide the title of the settings dialog's banner"},
    {"Build_BannerTips", kSet, &S::Build_BannerTips, "tool tip of the settings dialog's banner"},
    {"Build_BannerURL", kSet, &S::Build_BannerURL, "web address the banner opens"},
    {"Build_BannerImage", kSet, &S::Build_BannerImage, "the banner picture, a media entry"},
    {"Build_UseStaticPreview", kSet, &S::Build_UseStaticPreview,
     "the small preview shows Build_StaticImage instead of a show"},
    {"Build_StaticImage", kSet, &S::Build_StaticImage, "the preview's picture, a media entry"},
    {"Build_ShowInstallLicense", kSet, &S::Build_ShowInstallLicense,
     "carried: kept in the file, no effect in this engine"},
    {"Build_ReadmeText", kSet, &S::Build_ReadmeText,
     "carried: kept in the file (the dialog shows the packed file readme.txt)"},
    {"Build_LicenseText", kSet, &S::Build_LicenseText,
     "carried; when empty, the building tool's licensetext.txt is read in"},
    {"Build_AddPassword", kSet, &S::Build_AddPassword, "carried: kept in the file, no effect in this engine"},
    {"InstallPassword", kSet, &S::InstallPassword, "carried as opaque text, no effect in this engine"},
};

// The settings dialog's keys and the other carried keys; the banner, static
// preview, licence and style-list keys are not written and keep their lines.
constexpr std::string_view kWrittenKeys[] = {
    "ImageSize",
    "ImageSequence",
    "FlashSequence",
    "VideoSequence",
    "WebSequence",
    "AllowReverseTransition",
    "ClearOldImage",
    "PlayMusic",
    "RandomMusic",
    "LoopMusic",
    "ImageInterval",
    "BackgroundColor",
    "EffectSpeed2",
    "PicturePath",
    "MusicPath",
    // Caption
    "ForceHide",
    "Position",
    "X",
    "Y",
    "FontName",
    "FontSize",
    "FontColor",
    "FontBold",
    "FontItalic",
    "FontUnderline",
    "FontStrikeout",
    // Set
    "MouseMove",
    "MousePress",
    "KeyboardPress",
    "ShowCursor",
    "OnlyEscKeyExit",
    "FlashMute",
    "FlashSize",
    "FlashQuality",
    "FlashColor",
    "FlashStopTime",
    "FlashDownloadTime",
    "VideoMute",
    "VideoSize",
    "VideoDownloadTime",
    "VideoShowStatus",
    "VideoPreview",
    "FlashPreview",
    "WebImage",
    "WebSound",
    "WebVideo",
    "WebScript",
    "WebActiveX",
    "WebOffline",
    "WebHideScrollBar",
    "WebFlatBorder",
    "WebStopPopup",
    "WebInterval",
    "WebMaxInterval",
    "WebShowStatus",
    "WebLastPage",
    "RandomPosition",
    "ScrName",
    "BuildName",
    "BuildAuthor",
    "BuildWebsite",
    "BuildEmail",
    "IconFile",
    "ImageEncrypt",
    "HideQorvexText",
    "Build_NotCreateIcons",
    "Build_DisableSetupPrompt",
    "Build_AddPassword",
    "NoUserSetting",
    "InstallPassword",
    "Build_ReadmeText",
    "Back_Mode_UseColor",
    "Back_Image_UseTiled",
    "Back_Image_Filename",
    "Back_Image_Path",
    "MediaPlayerMp3",
    "TransparentMode",
    "TransparentModeColor",
    "ShowSplash",
    "SplashImage",
    "ImageSameMonitor",
    "FlashSameMonitor",
    "VideoSameMonitor",
    "WebSameMonitor",
};

// A linear search that compares exact, case-sensitive text and returns the first entry with that
// name, or null. Because it is constexpr, it serves both the run-time lookups and the compile-time
// table below. Example: "Position" finds the caption entry, while "position" and "UseEffects" find
// nothing, since the table spells the style key "useeffects".
constexpr const SettingField* FieldNamed(std::string_view name)
{
    // With 100-odd entries a plain scan is enough. No index or sorting is kept, so new entries can
    // go anywhere in kFields.
    const auto it = std::find_if(std::begin(kFields), std::end(kFields),
                                 [&](const SettingField& f) { return f.name == name; });
    // &*it turns the iterator into a pointer into kFields. That pointer stays valid for the whole
    // run because the table is static.
    return it == std::end(kFields) ? nullptr : &*it;
}

// Each written key's field, looked up once, when the program is compiled.
constexpr auto kWrittenFields = [] {
    // Value-initialised, so a slot the loop leaves unmatched holds nullptr, which the
    // static_assert below looks for.
    std::array<const SettingField*, std::size(kWrittenKeys)> fields{};
    // Slots follow kWrittenKeys index by index, so the writing order is kWrittenKeys' order, not
    // kFields' order. ImageSequence, for example, is second here but near the end of kFields.
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = FieldNamed(kWrittenKeys[i]);
    return fields;
}();
// A misspelt or removed key in kWrittenKeys stops the build here. Without this check, a null
// pointer would sit among the fields that WrittenSettingFields hands out.
static_assert(std::find(kWrittenFields.begin(), kWrittenFields.end(), nullptr) == kWrittenFields.end(),
              "every written key names a field of SettingsRecord");

// Lists the set's positions that are on, ascending and comma-separated, with no comma before the
// first or after the last. An empty set gives an empty string. Example: with positions 3 and 17
// on, the loop skips 0 to 2, writes "3", skips 4 to 16, then writes ",17", giving "3,17".
std::string FormatEffectSet(const EffectSet& set)
{
    std::string text;
    // Every position from 0 to size()-1 is tested, so position 0 is written too whenever it is on.
    for (std::size_t style = 0; style < set.size(); ++style) {
        if (!set.test(style))
            continue;
        // The comma goes before each entry except the first, which is why none trails.
        if (!text.empty())
            text += ',';
        // std::to_string gives plain decimal with no padding.
        text += std::to_string(style);
    }
    return text;
}

} // namespace

// A span over the static table: nothing is copied, it stays valid for the whole program, and it
// follows kFields' order.
std::span<const SettingField> SaverSettingFields()
{
    // The array converts to a span of its full length, so entries added to kFields show up here
    // without further changes.
    return kFields;
}

// Returns a pointer into kFields that the caller never owns or frees. The result is null for any
// name not spelled exactly as in the table.
const SettingField* FindSettingField(std::string_view name)
{
    // The same search that built kWrittenFields, so a name that resolves here also resolves there.
    return FieldNamed(name);
}

// One pointer into kFields for each kWrittenKeys entry, in that order. None of them is null, as
// the static_assert above enforces.
std::span<const SettingField* const> WrittenSettingFields()
{
    // kWrittenFields lives for the whole program, so the returned span never dangles.
    return kWrittenFields;
}

// std::visit calls the lambda whose parameter type matches the member pointer held in the variant,
// then reads the value through settings.*m. Every alternative of SettingField::member needs a
// lambda here or the call does not compile. std::to_string promotes a std::uint8_t to int, so a
// byte of 2 comes out as "2" rather than as a character. Strings are returned as they are, without
// quoting or escaping.
std::string FormatSettingValue(const SettingsRecord& settings, const SettingField& field)
{
    return std::visit(Overloaded{
                          [&](bool S::*m) { return std::string(settings.*m ? "1" : "0"); },
                          [&](std::uint8_t S::*m) { return std::to_string(settings.*m); },
                          [&](std::int32_t S::*m) { return std::to_string(settings.*m); },
                          // The file keeps colours as signed 32-bit numbers.
                          [&](Color S::*m) { return std::to_string(static_cast<std::int32_t>(settings.*m)); },
                          [&](std::string S::*m) { return settings.*m; },
                          [&](EffectSet S::*m) { return FormatEffectSet(settings.*m); },
                      },
                      field.member);
}

} // namespace vantro
