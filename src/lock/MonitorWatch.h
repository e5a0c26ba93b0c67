#pragma once

class QTimer;

namespace vantro {

// Makes settle a single-shot timer of kMonitorSettleMs (its timeout places the
// windows anew) and starts it whenever a monitor is added, removed or moved,
// or another becomes the primary one: Qt follows the X server's RandR
// changes, and reports one change of the monitors as several.
inline constexpr int kMonitorSettleMs = 50;
void WatchMonitorChanges(QTimer& settle);

} // namespace vantro
