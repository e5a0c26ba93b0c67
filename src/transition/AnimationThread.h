#pragma once

#include <QThread>

#include <optional>

class QObject;

namespace vantro {

class TransitionRun;

// Times the frames of one transition of a run. It never draws: each frame
// step runs in the thread of `context` (the control, on the GUI thread)
// while this thread waits for it, and the rest of the time until the next
// frame is due is slept here. When the loop ends, the run's end handler runs
// there the same way. The run owns the object.
class AnimationThread : public QThread
{
public:
    AnimationThread(TransitionRun& run, QObject& context);

protected:
    void run() override;

private:
    // One step in the context's thread; nullopt when the transition has
    // reached its end, else the time from the step's start to the next one.
    std::optional<int> DoStep();

    TransitionRun& run_;
    QObject& context_;
};

} // namespace vantro
