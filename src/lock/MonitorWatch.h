#pragma once

class QTimer;

namespace vantro {

// Starts settle (a single-shot timer whose timeout places the windows anew)
// whenever a monitor is added, removed or moved, or another becomes the
// primary one: Qt follows the X server's RandR changes.
void WatchMonitorChanges(QTimer& settle);

} // namespace vantro
