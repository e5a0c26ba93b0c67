#pragma once

#include <QProcess>

// Ends a program a test started: asked politely first (its own clean-up
// runs), killed when it has not ended within graceMs.
inline void StopProcess(QProcess& p, int graceMs)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(graceMs)) {
        p.kill();
        p.waitForFinished(3000);
    }
}
