#include "transition/TAnimateThread.h"

#include "transition/TVantroscreen.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace vantro {

TAnimateThread::TAnimateThread(TVantroscreen& control) : FControl(control) {}

void TAnimateThread::run()
{
    bool reachedEnd = false;
    while (!isInterruptionRequested() && !FControl.Manual() && !FControl.IsStopping()) {
        QElapsedTimer t0;
        t0.start();
        bool ended = false;
        QMetaObject::invokeMethod(
            &FControl, [this, &ended] { ended = DoStep(); }, Qt::BlockingQueuedConnection);
        if (ended) {
            reachedEnd = true;
            requestInterruption();
        } else {
            // Delay counts from the start of the frame, composition included.
            const qint64 rest = qint64(FControl.Delay()) - t0.elapsed();
            if (rest > 0)
                msleep(static_cast<unsigned long>(rest));
        }
    }
    QMetaObject::invokeMethod(
        &FControl,
        [this, reachedEnd] {
            try {
                FControl.ThreadEnded(this, reachedEnd);
            } catch (...) {
                // An OnComplete handler that fails ends nothing more here;
                // exceptions must not cross the event dispatch.
            }
        },
        Qt::BlockingQueuedConnection);
}

bool TAnimateThread::DoStep()
{
    // A step left queued while the control is being destroyed draws nothing:
    // no handler may run on a control that is going away.
    if (FControl.FDestroying)
        return true;
    try {
        FControl.SetProgress(FControl.NextProgress());
    } catch (...) {
        // A failed step costs one frame and the transition goes on. It is
        // swallowed here, on the GUI thread: an exception must not cross the
        // event dispatch that delivered this call.
        return false;
    }
    return FControl.EndReached();
}

} // namespace vantro
