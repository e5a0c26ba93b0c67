#pragma once

#include "package/IniDocument.h"
#include "raster/Color.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

// A set of style numbers 0 to 151 (as the style lists of the settings file
// give them).
using EffectSet = std::bitset<152>;

// The style list a saver uses when its settings name none.
EffectSet DefaultEffectSet();

// Every setting of the saver. Fields that come from a key of the settings file
// bear the key's name and are declared in the order the tool lists them; the
// initialisers are the defaults that ReadSettings uses for missing keys.
// Sections: "Set" unless marked; the catalogue lists and TempImageFile come from
// no key (start-up and the media catalogue fill them).
struct SettingsRecord
{
    std::vector<std::string> Pictures;
    // 0 "Optimization", 1 "Original Size", 2 "Stretch to Screen"
    // (ImageSizeMode, package/SettingValues.h, names them).
    std::uint8_t ImageSize = 0;
    bool AllowReverseTransition = false;
    bool ClearOldImage = false;
    // Seconds between pictures.
    std::int32_t ImageInterval = 3;
    Color BackgroundColor = 0;
    std::string PicturePath;
    std::vector<std::string> Music;
    bool PlayMusic = true;
    bool RandomMusic = false;
    bool LoopMusic = true;
    std::string MusicPath;
    // Transition speed 1 to 5.
    std::int32_t EffectSpeed2 = 3;
    // Section "set" (the same section as "Set").
    EffectSet useeffects = DefaultEffectSet();
    // Section "Caption" from ForceHide to FontStrikeout.
    bool ForceHide = false;
    // 0 none, 1 below the picture, 2 above it, 3 at the bottom, 4 at the top,
    // 5 at X, Y (CaptionPosition).
    std::uint8_t Position = 0;
    std::int32_t X = 10;
    std::int32_t Y = 10;
    std::string FontName = "MS Sans Serif";
    std::int32_t FontSize = 9;
    Color FontColor = 16777215;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeout = false;
    bool MouseMove = false;
    bool MousePress = true;
    bool KeyboardPress = true;
    bool ShowCursor = false;
    bool OnlyEscKeyExit = false;
    std::vector<std::string> Flash;
    std::int32_t FlashSize = 0;
    std::int32_t FlashQuality = 1;
    Color FlashColor = 0;
    bool FlashMute = false;
    std::int32_t FlashStopTime = 10;
    std::int32_t FlashDownloadTime = 20;
    bool FlashPreview = true;
    std::vector<std::string> Video;
    std::int32_t VideoSize = 0;
    bool VideoMute = false;
    std::int32_t VideoDownloadTime = 20;
    bool VideoShowStatus = true;
    bool VideoPreview = false;
    std::vector<std::string> Web;
    bool WebImage = true;
    bool WebSound = true;
    bool WebVideo = true;
    bool WebScript = true;
    bool WebActiveX = true;
    bool WebOffline = false;
    bool WebHideScrollBar = true;
    bool WebFlatBorder = true;
    bool WebStopPopup = true;
    std::int32_t WebInterval = 10;
    std::int32_t WebMaxInterval = 20;
    bool WebShowStatus = true;
    bool WebLastPage = false;
    std::string ScrName = "Screensaver Setting";
    bool RandomPosition = false;
    std::string BuildName;
    std::string BuildAuthor;
    std::string BuildWebsite;
    std::string BuildEmail;
    std::string IconFile;
    // Loose picture files are stored with every byte complemented.
    bool ImageEncrypt = false;
    bool HideQorvexText = false;
    bool Build_NotCreateIcons = false;
    bool Build_DisableSetupPrompt = false;
    bool NoUserSetting = false;
    // Path prefix of the slideshow's temporary picture copy (set at start-up).
    std::string TempImageFile;
    bool Back_Mode_UseColor = true;
    bool Back_Image_UseTiled = true;
    std::string Back_Image_Filename;
    // Defaults to the builder folder + "background/" (known only when read).
    std::string Back_Image_Path;
    std::string Author;
    std::string Website;
    std::string ScrEmail;
    bool MediaPlayerMp3 = false;
    bool TransparentMode = false;
    Color TransparentModeColor = 0;
    bool ShowSplash = false;
    std::string SplashImage;
    bool ImageSameMonitor = true;
    bool FlashSameMonitor = true;
    bool VideoSameMonitor = true;
    bool WebSameMonitor = true;
    // 0 "In Order", 1 "Shuffle", 2 "Intelligent Random" (Sequence).
    std::uint8_t ImageSequence = 1;
    std::uint8_t FlashSequence = 0;
    std::uint8_t VideoSequence = 0;
    std::uint8_t WebSequence = 0;
    bool Build_UseBanner = false;
    bool Build_HideTitle = false;
    std::string Build_BannerTips;
    std::string Build_BannerURL;
    std::string Build_BannerImage = "qorvexbanner.jpg";
    bool Build_UseStaticPreview = false;
    std::string Build_StaticImage;
    bool Build_ShowInstallLicense = false;
    std::string Build_ReadmeText;
    // Falls back to the builder folder + "licensetext.txt" when empty.
    std::string Build_LicenseText;
    bool Build_AddPassword = false;
    std::string InstallPassword;
};

struct RunContext;

// Loads file from path (empty when the file is missing). Only the first call
// loads; later calls do nothing.
void OpenSettingsFile(IniDocument& file, const std::string& path);

// Fills the run's settings from its settings file (its builder folder gives
// two defaults). Reports nothing: missing or bad keys give their defaults.
void ReadSettings(RunContext& context);
// The same on explicit objects; the catalogue lists and TempImageFile are left
// alone.
void ReadSettings(SettingsRecord& settings, const IniDocument& file, const std::string& builderFolder);

// Writes the run's settings back into its settings file and saves it. A
// failure is swallowed: the file stays as it was and the settings keep their
// values.
void WriteSettings(RunContext& context);
// The same on explicit objects; throws std::system_error when the save fails.
void WriteSettings(const SettingsRecord& settings, IniDocument& file);

// A comma-terminated style list: only items followed by a comma count; items
// that are not decimal numbers or lie outside 0 to 151 are skipped.
EffectSet ParseEffectList(std::string_view text);

} // namespace vantro
