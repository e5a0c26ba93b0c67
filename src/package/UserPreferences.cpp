#include "package/UserPreferences.h"

#include "package/FileNameChecks.h"
#include "package/SettingValues.h"

#include <array>
#include <variant>

namespace vantro {

namespace {

constexpr std::string_view kPreferencesRoot = R"(\Software\Tessoral\)";

// The saver kinds a value is read for, one bit per kind.
enum : std::uint8_t {
    kPicture = 1 << 0,
    kFlash = 1 << 1,
    kVideo = 1 << 2,
    kWeb = 1 << 3,
    kAnyKind = kPicture | kFlash | kVideo | kWeb,
};

using PreferenceMember = std::variant<bool SettingsRecord::*, std::uint8_t SettingsRecord::*,
                                      std::int32_t SettingsRecord::*, Color SettingsRecord::*>;

struct Preference
{
    std::string_view name;
    PreferenceMember member;
    std::uint8_t kinds;
    // The settings dialog of this engine stores it.
    bool written;
};

// In the order they are read; the written ones also in the order they are
// written. The flash, video and web values belong to the dialogs of the
// sister savers, which share the key.
constexpr std::array kPreferences{
    Preference{"MouseMoveExit", &SettingsRecord::MouseMove, kAnyKind, true},
    Preference{"MousePressExit", &SettingsRecord::MousePress, kAnyKind, true},
    Preference{"KeyboardPressExit", &SettingsRecord::KeyboardPress, kAnyKind, true},
    Preference{"ShowCursor", &SettingsRecord::ShowCursor, kAnyKind, true},
    Preference{"OnlyEscKeyExit", &SettingsRecord::OnlyEscKeyExit, kAnyKind, true},
    Preference{"BackgroundColor", &SettingsRecord::BackgroundColor, kPicture, true},
    Preference{"ImageInterval", &SettingsRecord::ImageInterval, kPicture, true},
    Preference{"ImageSize", &SettingsRecord::ImageSize, kPicture, true},
    Preference{"ImageSequence", &SettingsRecord::ImageSequence, kPicture, true},
    Preference{"EffectSpeed2", &SettingsRecord::EffectSpeed2, kPicture, true},
    Preference{"PlayMusic", &SettingsRecord::PlayMusic, kPicture | kWeb, true},
    Preference{"CaptionForceHide", &SettingsRecord::ForceHide, kPicture, true},
    // Where the dialog places captions: a saver whose settings file has no
    // place for them gets one from the dialog, and that settings file goes
    // with the work folder. Files written before it existed lack it, and then
    // the settings file's place stands.
    Preference{"CaptionPosition", &SettingsRecord::Position, kPicture, true},
    Preference{"FlashSequence", &SettingsRecord::FlashSequence, kFlash, false},
    Preference{"FlashSize", &SettingsRecord::FlashSize, kFlash, false},
    Preference{"FlashQuality", &SettingsRecord::FlashQuality, kFlash, false},
    Preference{"FlashColor", &SettingsRecord::FlashColor, kFlash, false},
    Preference{"FlashDownloadTime", &SettingsRecord::FlashDownloadTime, kFlash, false},
    Preference{"FlashMute", &SettingsRecord::FlashMute, kFlash, false},
    Preference{"VideoSequence", &SettingsRecord::VideoSequence, kVideo, false},
    Preference{"VideoSize", &SettingsRecord::VideoSize, kVideo, false},
    Preference{"VideoMute", &SettingsRecord::VideoMute, kVideo, false},
    Preference{"VideoDownloadTime", &SettingsRecord::VideoDownloadTime, kVideo, false},
    Preference{"VideoShowStatus", &SettingsRecord::VideoShowStatus, kVideo, false},
    Preference{"WebSequence", &SettingsRecord::WebSequence, kWeb, false},
    Preference{"WebInterval", &SettingsRecord::WebInterval, kWeb, false},
    Preference{"WebOffline", &SettingsRecord::WebOffline, kWeb, false},
    Preference{"WebHideScrollBar", &SettingsRecord::WebHideScrollBar, kWeb, false},
    Preference{"WebFlatBorder", &SettingsRecord::WebFlatBorder, kWeb, false},
    Preference{"WebStopPopup", &SettingsRecord::WebStopPopup, kWeb, false},
    Preference{"WebShowStatus", &SettingsRecord::WebShowStatus, kWeb, false},
    Preference{"WebLastPage", &SettingsRecord::WebLastPage, kWeb, false},
};

// Stores a number read from the store; Booleans keep whether it is non-zero,
// the one-byte fields its low 8 bits.
void Apply(SettingsRecord& settings, const PreferenceMember& member, std::int32_t number)
{
    std::visit(
        [&](auto field) {
            using Field = std::remove_reference_t<decltype(settings.*field)>;
            if constexpr (std::is_same_v<Field, bool>)
                settings.*field = number != 0;
            else
                settings.*field = static_cast<Field>(number);
        },
        member);
}

// The field as the store keeps it: a 32-bit number, Booleans 0 or 1.
std::int32_t Stored(const SettingsRecord& settings, const PreferenceMember& member)
{
    return std::visit([&](auto field) { return static_cast<std::int32_t>(settings.*field); }, member);
}

} // namespace

std::string UserPreferencesKey(std::string_view saverPath)
{
    return std::string(kPreferencesRoot) + std::string(BaseName(saverPath));
}

void ReadUserPreferences(const Registry& registry, std::string_view saverPath, std::uint8_t saverKind,
                         SettingsRecord& settings)
{
    const std::string key = UserPreferencesKey(saverPath);
    if (saverKind > 3 || !registry.KeyExists(key))
        return;
    const std::uint8_t kind = static_cast<std::uint8_t>(1u << saverKind);
    for (const Preference& preference : kPreferences) {
        if (!(preference.kinds & kind))
            continue;
        const RegistryValue<std::int32_t> read = registry.ReadInteger(key, preference.name);
        if (read.status == RegistryStatus::Missing)
            continue;
        if (!read.Ok())
            break;
        Apply(settings, preference.member, read.value);
    }
    // As in the settings file, a caption place other than 1 to 5 means none.
    settings.Position = SettledCaptionPosition(settings.Position);
}

void WriteUserPreferences(Registry& registry, std::string_view saverPath, const SettingsRecord& settings)
{
    const std::string key = UserPreferencesKey(saverPath);
    if (!registry.CreateKey(key))
        return;
    for (const Preference& preference : kPreferences) {
        if (!preference.written)
            continue;
        if (!registry.WriteInteger(key, preference.name, Stored(settings, preference.member)))
            throw PreferenceWriteError("Failed to set data for '" + std::string(preference.name) + "'");
    }
}

} // namespace vantro
