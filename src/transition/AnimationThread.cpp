#include "transition/AnimationThread.h"

#include "transition/TransitionRun.h"

#include <QElapsedTimer>
#include <QMetaObject>

namespace vantro {

AnimationThread::AnimationThread(TransitionRun& run, QObject& context) : run_(run), context_(context) {}

void AnimationThread::run()
{
    bool reachedEnd = false;
    while (!isInterruptionRequested() && !run_.Manual() && !run_.IsStopping()) {
        QElapsedTimer t0;
        t0.start();
        std::optional<int> due;
        QMetaObject::invokeMethod(
            &context_, [this, &due] { due = DoStep(); }, Qt::BlockingQueuedConnection);
        if (!due) {
            reachedEnd = true;
            requestInterruption();
        } else {
            // The time counts from the start of the frame, composition
            // included.
            const qint64 rest = qint64(*due) - t0.elapsed();
            if (rest > 0)
                msleep(static_cast<unsigned long>(rest));
        }
    }
    QMetaObject::invokeMethod(
        &context_,
        [this, reachedEnd] {
            try {
                run_.ThreadEnded(this, reachedEnd);
            } catch (...) {
                // An OnComplete handler that fails ends nothing more here;
                // exceptions must not cross the event dispatch.
            }
        },
        Qt::BlockingQueuedConnection);
}

std::optional<int> AnimationThread::DoStep()
{
    // A step left queued while the control is being destroyed draws nothing:
    // no handler may run on a control that is going away.
    if (run_.Closing())
        return std::nullopt;
    try {
        return run_.FrameStep();
    } catch (...) {
        // A failed step costs one frame and the transition goes on. It is
        // swallowed here, on the GUI thread: an exception must not cross the
        // event dispatch that delivered this call.
        return run_.Delay();
    }
}

} // namespace vantro
