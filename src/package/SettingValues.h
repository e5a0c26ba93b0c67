#pragma once

#include "package/SaverSettings.h"

#include <cstdint>
#include <type_traits>

namespace vantro {

// The values the one-byte choices of SettingsRecord take. The records keep
// the bytes as the settings file and the preferences store them; these names
// are for comparing with them and setting them.

// ImageSize: how a picture is fitted to the screen.
enum class ImageSizeMode : std::uint8_t {
    Optimization = 0, // shrunk to fit when larger than the screen
    OriginalSize = 1,
    StretchToScreen = 2,
};

// ImageSequence (and the Flash, Video and Web sequences of the sister
// savers): the order of the list.
enum class Sequence : std::uint8_t {
    InOrder = 0,
    // Drawn at random for each picture, never the same twice in a row.
    Shuffle = 1,
    // Shuffled once at start, then shown in that order: every item once a
    // pass.
    IntelligentRandom = 2,
};

// Position in [Caption]: where captions go.
enum class CaptionPosition : std::uint8_t {
    None = 0,
    BelowPicture = 1,
    AbovePicture = 2,
    ScreenBottom = 3,
    ScreenTop = 4,
    AtXY = 5,
};

// The byte a settings field keeps for value.
template <class Value>
    requires std::is_enum_v<Value>
constexpr std::uint8_t Stored(Value value)
{
    return static_cast<std::uint8_t>(value);
}

// A caption place: 1 to 5. Any other number read for Position means none.
constexpr bool IsCaptionPlace(std::int32_t position)
{
    return position >= Stored(CaptionPosition::BelowPicture) && position <= Stored(CaptionPosition::AtXY);
}

// Position as a read settles it: a caption place, or none.
constexpr std::uint8_t SettledCaptionPosition(std::uint8_t position)
{
    return IsCaptionPlace(position) ? position : Stored(CaptionPosition::None);
}

// Captions show unless they are forced off or have no place.
inline bool CaptionsShown(const SettingsRecord& settings)
{
    return !settings.ForceHide && IsCaptionPlace(settings.Position);
}

// Moving the mouse, a click or a key end the show only while neither the
// pointer is shown nor the Esc key alone is chosen.
constexpr bool ExitEventsApply(bool showCursor, bool onlyEscKeyExit)
{
    return !showCursor && !onlyEscKeyExit;
}
inline bool ExitEventsApply(const SettingsRecord& settings)
{
    return ExitEventsApply(settings.ShowCursor, settings.OnlyEscKeyExit);
}

} // namespace vantro
