/*
 * Funnels every monitor change into a restart of the settle timer, so a burst of Qt screen signals
 * yields one timeout.
 */
#include "lock/MonitorWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace vantro {

void WatchMonitorChanges(QTimer& settle)
{
    settle.setSingleShot(true);
    settle.setInterval(kMonitorSettleMs);
    // Each connection uses the timer as its context, so it ends when the timer is destroyed.
    // Screens added later get the same hook.
    const auto watchScreen = [&settle](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &settle, qOverload<>(&QTimer::start));
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &settle,
                     [&settle, watchScreen](QScreen* screen) {
                         watchScreen(screen);
                         settle.start();
                     });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &settle, qOverload<>(&QTimer::start));
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &settle, qOverload<>(&QTimer::start));
}

} // namespace vantro
