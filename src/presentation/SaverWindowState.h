#pragma once

#include "platform/Platform.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace vantro {

class MonitorCover;

// State of the full-screen run, one of each per process.

// How many further mouse moves are tolerated before a move asks to end the
// run. The saver window's creation, its mouse timer and every exit attempt put
// it back to 20.
inline std::int32_t MouseMoveAllowance = 20;
// One cover per monitor beyond the first while the run mirrors itself onto
// them; empty otherwise.
inline std::vector<MonitorCover*> MonitorCovers;
// The window the covers mirror. Guarded: a cover that outlives the window finds
// it null and keeps what it last showed.
inline QPointer<QWidget> CoverSource;

// Tells the desktop that a screen saver runs (or no longer runs) and, with
// toggleCursor, hides (or shows) the cursor along with it. A preview, which
// runs inside another program's window, never claims the screen.
void SetSaverRunning(Platform& platform, bool stopping, bool toggleCursor);

// The widths of all monitors added up.
int TotalMonitorWidth(const Platform& platform);

// One black, topmost cover on each monitor after the first, mirroring
// CoverSource. Does nothing when there is no monitor or covers already exist.
void CreateMonitorCovers(const Platform& platform);

// Takes every cover down and empties MonitorCovers.
void FreeMonitorCovers();

// True when the settings leave no way to end the run (any key then still ends
// it).
bool NoExitConditionSet();

// Puts a top-level window in or out of the always-on-top layer without moving,
// resizing or activating it.
void SetTopmost(QWidget& window, bool topmost);

} // namespace vantro
