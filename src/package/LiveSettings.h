#pragma once

namespace vantro {

// The settings of pictures that a saver finds in live folders when it runs,
// in a section of their own beside the engine's record: such pictures have
// no keys in the "captions" section.
inline constexpr char kLiveSection[] = "Live";
// "date": each picture's caption is the day the photo was taken; anything
// else: its file name without the extension.
inline constexpr char kLiveCaptionsKey[] = "Captions";
inline constexpr char kLiveCaptionsByDate[] = "date";

} // namespace vantro
