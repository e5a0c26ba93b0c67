/*
 * Keeps one process-wide pointer to the live set of steps, which the constructor sets and the
 * destructor clears. RunAtExit, which Arm registers with atexit, runs the live set's steps, last
 * added first.
 */
#include "app/AbruptExitSteps.h"

#include <cassert>
#include <cstdlib>
#include <ranges>

namespace vantro {

namespace {

AbruptExitSteps* gActive = nullptr;

} // namespace

AbruptExitSteps::AbruptExitSteps()
{
    assert(!gActive && "one set of exit steps at a time");
    gActive = this;
}

AbruptExitSteps::~AbruptExitSteps()
{
    gActive = nullptr;
}

void AbruptExitSteps::Add(std::function<void()> step)
{
    steps_.push_back(std::move(step));
}

void AbruptExitSteps::Arm()
{
    // The static makes the atexit registration happen once per process; later objects are reached
    // through gActive.
    static const bool registered = std::atexit(RunAtExit) == 0;
    (void)registered;
}

void AbruptExitSteps::RunAtExit()
{
    AbruptExitSteps* active = gActive;
    if (!active)
        return;
    gActive = nullptr;
    for (const auto& step : std::views::reverse(active->steps_)) {
        try {
            step();
        } catch (...) {
            // The process is ending: the steps after this one still run.
        }
    }
}

} // namespace vantro
