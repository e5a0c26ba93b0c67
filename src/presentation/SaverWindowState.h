#pragma once

#include "lock/ExitRules.h"
#include "package/SaverSettings.h"
#include "platform/Platform.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace vantro {

class MonitorCover;
class MusicModule;
class Slideshow;

// Helpers of the full-screen run.

// Tells the desktop that a screen saver runs (or no longer runs) and, with
// toggleCursor, hides (or shows) the cursor along with it. A run for a parent
// window (a preview inside another program's window) never claims the screen.
void SetSaverRunning(Platform& platform, WindowHandle parentWindow, bool stopping, bool toggleCursor);

// One black, topmost cover at each place (further monitors), mirroring
// source while the settings ask for it.
std::vector<MonitorCover*> CreateMonitorCovers(QWidget& source, const SettingsRecord& settings,
                                               const std::vector<Rect>& places);

// Takes every cover down and empties covers.
void FreeMonitorCovers(std::vector<MonitorCover*>& covers);

// The input that ends a full-screen run, as the settings give it.
ExitRules ExitRulesOf(const SettingsRecord& settings);

// A window that shows black wherever nothing else is drawn.
void UseBlackBackground(QWidget& window);

// The steps that end a run's show, in their order: the music falls silent,
// then the slideshow's timer and its control's transition stop. Errors go to
// the caller.
void StopMusicAndShow(MusicModule& music, Slideshow* slideshow);

// Puts a top-level window in or out of the always-on-top layer without moving,
// resizing or activating it.
void SetTopmost(QWidget& window, bool topmost);

} // namespace vantro
