#include "transition/AnimationThread.h"

#include "transition/TransitionControl.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace vantro {

AnimationThread::AnimationThread(TransitionControl& control) : control_(control) {}

void AnimationThread::run()
{
    bool reachedEnd = false;
    while (!isInterruptionRequested() && !control_.Manual() && !control_.IsStopping()) {
        QElapsedTimer t0;
        t0.start();
        bool ended = false;
        QMetaObject::invokeMethod(
            &control_, [this, &ended] { ended = DoStep(); }, Qt::BlockingQueuedConnection);
        if (ended) {
            reachedEnd = true;
            requestInterruption();
        } else {
            // Delay counts from the start of the frame, composition included.
            const qint64 rest = qint64(control_.Delay()) - t0.elapsed();
            if (rest > 0)
                msleep(static_cast<unsigned long>(rest));
        }
    }
    QMetaObject::invokeMethod(
        &control_,
        [this, reachedEnd] {
            try {
                control_.ThreadEnded(this, reachedEnd);
            } catch (...) {
                // An OnComplete handler that fails ends nothing more here;
                // exceptions must not cross the event dispatch.
            }
        },
        Qt::BlockingQueuedConnection);
}

bool AnimationThread::DoStep()
{
    // A step left queued while the control is being destroyed draws nothing:
    // no handler may run on a control that is going away.
    if (control_.destroying_)
        return true;
    try {
        control_.SetProgress(control_.NextProgress());
    } catch (...) {
        // A failed step costs one frame and the transition goes on. It is
        // swallowed here, on the GUI thread: an exception must not cross the
        // event dispatch that delivered this call.
        return false;
    }
    return control_.EndReached();
}

} // namespace vantro
