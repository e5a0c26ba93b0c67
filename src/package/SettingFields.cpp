#include "package/SettingFields.h"

#include <algorithm>
#include <array>

namespace vantro {

namespace {

using S = SettingsRecord;

constexpr std::string_view kSet = "Set";
constexpr std::string_view kCaption = "Caption";

constexpr SettingField kFields[] = {
    {"ImageSize", kSet, &S::ImageSize},
    {"AllowReverseTransition", kSet, &S::AllowReverseTransition},
    {"ClearOldImage", kSet, &S::ClearOldImage},
    {"ImageInterval", kSet, &S::ImageInterval},
    {"BackgroundColor", kSet, &S::BackgroundColor},
    {"PicturePath", kSet, &S::PicturePath},
    {"PlayMusic", kSet, &S::PlayMusic},
    {"RandomMusic", kSet, &S::RandomMusic},
    {"LoopMusic", kSet, &S::LoopMusic},
    {"MusicPath", kSet, &S::MusicPath},
    {"EffectSpeed2", kSet, &S::EffectSpeed2},
    // Read from "set", which names the same section in another case.
    {"useeffects", "set", &S::useeffects},
    {"ForceHide", kCaption, &S::ForceHide},
    {"Position", kCaption, &S::Position},
    {"X", kCaption, &S::X},
    {"Y", kCaption, &S::Y},
    {"FontName", kCaption, &S::FontName},
    {"FontSize", kCaption, &S::FontSize},
    {"FontColor", kCaption, &S::FontColor},
    {"FontBold", kCaption, &S::FontBold},
    {"FontItalic", kCaption, &S::FontItalic},
    {"FontUnderline", kCaption, &S::FontUnderline},
    {"FontStrikeout", kCaption, &S::FontStrikeout},
    {"MouseMove", kSet, &S::MouseMove},
    {"MousePress", kSet, &S::MousePress},
    {"KeyboardPress", kSet, &S::KeyboardPress},
    {"ShowCursor", kSet, &S::ShowCursor},
    {"OnlyEscKeyExit", kSet, &S::OnlyEscKeyExit},
    {"FlashSize", kSet, &S::FlashSize},
    {"FlashQuality", kSet, &S::FlashQuality},
    {"FlashColor", kSet, &S::FlashColor},
    {"FlashMute", kSet, &S::FlashMute},
    {"FlashStopTime", kSet, &S::FlashStopTime},
    {"FlashDownloadTime", kSet, &S::FlashDownloadTime},
    {"FlashPreview", kSet, &S::FlashPreview},
    {"VideoSize", kSet, &S::VideoSize},
    {"VideoMute", kSet, &S::VideoMute},
    {"VideoDownloadTime", kSet, &S::VideoDownloadTime},
    {"VideoShowStatus", kSet, &S::VideoShowStatus},
    {"VideoPreview", kSet, &S::VideoPreview},
    {"WebImage", kSet, &S::WebImage},
    {"WebSound", kSet, &S::WebSound},
    {"WebVideo", kSet, &S::WebVideo},
    {"WebScript", kSet, &S::WebScript},
    {"WebActiveX", kSet, &S::WebActiveX},
    {"WebOffline", kSet, &S::WebOffline},
    {"WebHideScrollBar", kSet, &S::WebHideScrollBar},
    {"WebFlatBorder", kSet, &S::WebFlatBorder},
    {"WebStopPopup", kSet, &S::WebStopPopup},
    {"WebInterval", kSet, &S::WebInterval},
    {"WebMaxInterval", kSet, &S::WebMaxInterval},
    {"WebShowStatus", kSet, &S::WebShowStatus},
    {"WebLastPage", kSet, &S::WebLastPage},
    {"ScrName", kSet, &S::ScrName},
    {"RandomPosition", kSet, &S::RandomPosition},
    {"BuildName", kSet, &S::BuildName},
    {"BuildAuthor", kSet, &S::BuildAuthor},
    {"BuildWebsite", kSet, &S::BuildWebsite},
    {"BuildEmail", kSet, &S::BuildEmail},
    {"IconFile", kSet, &S::IconFile},
    {"ImageEncrypt", kSet, &S::ImageEncrypt},
    {"HideQorvexText", kSet, &S::HideQorvexText},
    {"Build_NotCreateIcons", kSet, &S::Build_NotCreateIcons},
    {"Build_DisableSetupPrompt", kSet, &S::Build_DisableSetupPrompt},
    {"NoUserSetting", kSet, &S::NoUserSetting},
    // Set at start-up from the saver's folder, never read from the file.
    {"TempImageFile", "", &S::TempImageFile},
    {"Back_Mode_UseColor", kSet, &S::Back_Mode_UseColor},
    {"Back_Image_UseTiled", kSet, &S::Back_Image_UseTiled},
    {"Back_Image_Filename", kSet, &S::Back_Image_Filename},
    {"Back_Image_Path", kSet, &S::Back_Image_Path},
    {"Author", kSet, &S::Author},
    {"Website", kSet, &S::Website},
    {"ScrEmail", kSet, &S::ScrEmail},
    {"MediaPlayerMp3", kSet, &S::MediaPlayerMp3},
    {"TransparentMode", kSet, &S::TransparentMode},
    {"TransparentModeColor", kSet, &S::TransparentModeColor},
    {"ShowSplash", kSet, &S::ShowSplash},
    {"SplashImage", kSet, &S::SplashImage},
    {"ImageSameMonitor", kSet, &S::ImageSameMonitor},
    {"FlashSameMonitor", kSet, &S::FlashSameMonitor},
    {"VideoSameMonitor", kSet, &S::VideoSameMonitor},
    {"WebSameMonitor", kSet, &S::WebSameMonitor},
    {"ImageSequence", kSet, &S::ImageSequence},
    {"FlashSequence", kSet, &S::FlashSequence},
    {"VideoSequence", kSet, &S::VideoSequence},
    {"WebSequence", kSet, &S::WebSequence},
    {"Build_UseBanner", kSet, &S::Build_UseBanner},
    {"Build_HideTitle", kSet, &S::Build_HideTitle},
    {"Build_BannerTips", kSet, &S::Build_BannerTips},
    {"Build_BannerURL", kSet, &S::Build_BannerURL},
    {"Build_BannerImage", kSet, &S::Build_BannerImage},
    {"Build_UseStaticPreview", kSet, &S::Build_UseStaticPreview},
    {"Build_StaticImage", kSet, &S::Build_StaticImage},
    {"Build_ShowInstallLicense", kSet, &S::Build_ShowInstallLicense},
    {"Build_ReadmeText", kSet, &S::Build_ReadmeText},
    {"Build_LicenseText", kSet, &S::Build_LicenseText},
    {"Build_AddPassword", kSet, &S::Build_AddPassword},
    {"InstallPassword", kSet, &S::InstallPassword},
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

constexpr const SettingField* FieldNamed(std::string_view name)
{
    const auto it = std::find_if(std::begin(kFields), std::end(kFields),
                                 [&](const SettingField& f) { return f.name == name; });
    return it == std::end(kFields) ? nullptr : &*it;
}

// Each written key's field, looked up once, when the program is compiled.
constexpr auto kWrittenFields = [] {
    std::array<const SettingField*, std::size(kWrittenKeys)> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = FieldNamed(kWrittenKeys[i]);
    return fields;
}();
static_assert(std::find(kWrittenFields.begin(), kWrittenFields.end(), nullptr) == kWrittenFields.end(),
              "every written key names a field of SettingsRecord");

std::string FormatEffectSet(const EffectSet& set)
{
    std::string text;
    for (std::size_t style = 0; style < set.size(); ++style) {
        if (!set.test(style))
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(style);
    }
    return text;
}

} // namespace

std::span<const SettingField> SaverSettingFields()
{
    return kFields;
}

const SettingField* FindSettingField(std::string_view name)
{
    return FieldNamed(name);
}

std::span<const SettingField* const> WrittenSettingFields()
{
    return kWrittenFields;
}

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
