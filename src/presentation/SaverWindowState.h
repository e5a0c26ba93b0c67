#pragma once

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

// The widths of all monitors added up.
int TotalMonitorWidth(const Platform& platform);

// One black, topmost cover on each monitor after the first, mirroring source
// while the settings ask for it; none when there is no monitor.
std::vector<MonitorCover*> CreateMonitorCovers(const Platform& platform, QWidget& source,
                                               const SettingsRecord& settings);

// Takes every cover down and empties covers.
void FreeMonitorCovers(std::vector<MonitorCover*>& covers);

// True when the settings leave no way to end the run (any key then still ends
// it).
bool NoExitConditionSet(const SettingsRecord& settings);

// A window that shows black wherever nothing else is drawn.
void UseBlackBackground(QWidget& window);

// The steps that end a run's show, in their order: the music falls silent,
// then the slideshow's timer and its control's transition stop. Errors go to
// the caller.
void StopMusicAndShow(MusicModule& music, Slideshow* runner);

// Puts a top-level window in or out of the always-on-top layer without moving,
// resizing or activating it.
void SetTopmost(QWidget& window, bool topmost);

} // namespace vantro
