#pragma once

#include <functional>
#include <vector>

namespace vantro {

// Qt ends the process with exit(1) from inside its event loop when the X
// server goes away: no window closes and the run's own end never comes. The
// steps that must run at every end of the process are kept here and run from
// exit() then, last added first; a run that ends normally takes them back
// unrun when this object goes. One at a time per process.
class AbruptExitSteps
{
public:
    AbruptExitSteps();
    ~AbruptExitSteps();
    AbruptExitSteps(const AbruptExitSteps&) = delete;
    AbruptExitSteps& operator=(const AbruptExitSteps&) = delete;

    // A step that needs no display: it runs when the display is gone.
    void Add(std::function<void()> step);

    // From here on exit() runs the steps. Call it right before the event
    // loop: the state that libraries make for themselves before (the session
    // bus, the sound server's connection) is torn down by exit() only after
    // the steps have used it.
    void Arm();

private:
    static void RunAtExit();

    std::vector<std::function<void()>> steps_;
};

} // namespace vantro
