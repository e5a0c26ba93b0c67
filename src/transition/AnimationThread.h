#pragma once

#include <QThread>

namespace vantro {

class TransitionControl;

// Times the frames of one transition of a control. It never draws: each step
// runs on the GUI thread while this thread waits for it, and the rest of the
// control's Delay is slept here. When the loop ends, the control's end
// handler runs on the GUI thread the same way. The control owns the object.
class AnimationThread : public QThread
{
public:
    explicit AnimationThread(TransitionControl& control);

protected:
    void run() override;

private:
    // One step on the GUI thread: the next progress value by the step rule.
    // True when the transition has reached its end.
    bool DoStep();

    TransitionControl& control_;
};

} // namespace vantro
