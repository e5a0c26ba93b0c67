#include "transition/TransitionRun.h"

#include "transition/AnimationThread.h"

#include "effects/PixelStyles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cassert>

namespace vantro {

TransitionRun::TransitionRun(QObject& context, RunOwner& owner) : context_(context), owner_(owner) {}

TransitionRun::~TransitionRun()
{
    assert(threads_.empty() && "a run is closed before it goes");
}

void TransitionRun::SetStep(std::uint16_t value)
{
    step_ = std::clamp<std::uint16_t>(value, 1, 100);
}

bool TransitionRun::Animating() const
{
    const RunState state = State();
    return state != RunState::Idle && state != RunState::Closing;
}

bool TransitionRun::IsStopping() const
{
    const RunState state = State();
    return state == RunState::Stopping || state == RunState::StopAfterFrame;
}

void TransitionRun::SetManual(bool value)
{
    if (value == Manual())
        return;
    manual_.store(value, std::memory_order_relaxed);
    if (!Animating()) {
        // Idle: the next transition is driven from its starting end.
        progress_ = reverse_ ? 100 : 0;
        return;
    }
    // Held to running. A running engine notices the flag itself, so at most
    // one engine runs.
    if (!value && State() == RunState::Held) {
        SetState(RunState::Running);
        QPointer<QObject> alive(&context_);
        try {
            Animate();
        } catch (...) {
            if (alive)
                AbandonTransition();
            throw;
        }
    }
}

void TransitionRun::Execute(const std::function<TransitionStart()>& prepare)
{
    if (Animating() || Closing())
        return;
    SetState(RunState::Running);
    const unsigned transition = ++transition_;
    QPointer<QObject> alive(&context_);
    try {
        TransitionStart start = prepare();
        screen_ = &start.screen;
        oldFrame_ = std::make_unique<Bitmap>(std::move(start.oldFrame));
        picture_ = std::move(start.picture);
        handlersPicture_.reset();
        screenHistory_ = {Region(screen_->Bounds()), false};
        jumpedToEnd_ = false;
        // When Progress already stands there, nothing is composed here: the
        // first step composes the first frame.
        SetProgress(reverse_ ? 100 : 0);
        // A handler of the start frame may have stopped it already, or
        // destroyed the control.
        if (!alive || !Animating() || transition_ != transition)
            return;
        if (Manual())
            SetState(RunState::Held);
        else
            Animate();
    } catch (...) {
        if (alive)
            AbandonTransition();
        throw;
    }
}

void TransitionRun::Stop()
{
    if (!Animating() || IsStopping())
        return;
    if (frameDepth_ > 0) {
        // Called from a handler inside a frame: the frame still uses the work
        // bitmaps, and a thread engine is waiting for this very step. The
        // transition ends as soon as the frame is done.
        SetState(RunState::StopAfterFrame);
        if (thread_)
            thread_->requestInterruption();
        return;
    }
    // Should the end not come, the transition stays as it was.
    struct StoppingScope
    {
        TransitionRun& run;
        RunState before;
        ~StoppingScope()
        {
            if (run.State() == RunState::Stopping)
                run.SetState(before);
        }
    } stoppingScope{*this, State()};
    SetState(RunState::Stopping);
    if (thread_) {
        AnimationThread* thread = thread_;
        thread->requestInterruption();
        WaitForThread(*thread);
        ReleaseEndedThreads();
    } else {
        TransitionEnded();
    }
}

void TransitionRun::SetProgress(int value)
{
    value = std::clamp(value, 0, 100);
    if (!Animating() || value == progress_)
        return;
    // A frame of lower progress may uncover area that the style itself does
    // not invalidate.
    if (value < progress_ && !owner_.Painting())
        owner_.InvalidatePictureRect(screen_->Bounds());
    progress_ = std::uint8_t(value);

    FrameEvents events = owner_.BoundFrameEvents();
    if ((events.beforeNewFrame || events.customDraw || events.afterNewFrame) && !handlersPicture_)
        handlersPicture_ = std::make_unique<Bitmap>(picture_->Clone());
    // Without a handler nothing writes to the picture: composing only reads
    // it.
    Bitmap& picture = handlersPicture_ ? *handlersPicture_ : const_cast<Bitmap&>(*picture_);
    FrameState state{.screen = *screen_,
                     .oldFrame = *oldFrame_,
                     .picture = picture,
                     .progress = progress_,
                     .step = step_,
                     .style = style_,
                     .pictureRect = owner_.PictureBounds(),
                     .painting = owner_.Painting(),
                     .events = &events,
                     .history = &screenHistory_};
    // Style 0 without a handler jumps to the end inside the frame; the
    // after-frame handler already reads the new position.
    const auto takeProgress = [this, &state] {
        if (state.progress != progress_) {
            progress_ = std::uint8_t(state.progress);
            jumpedToEnd_ = true;
        }
    };
    if (events.afterNewFrame)
        events.afterNewFrame = [&takeProgress, handler = std::move(events.afterNewFrame)](Bitmap& picture,
                                                                                          Bitmap& screen) {
            takeProgress();
            handler(picture, screen);
        };
    {
        ++frameDepth_;
        struct DepthScope
        {
            int& depth;
            ~DepthScope() { --depth; }
        } depthScope{frameDepth_};
        // Every frame draws the whole screen that it does not know to hold
        // the old frame (the history says where): one left to the paint
        // before is simply replaced.
        pendingFrame_.reset();
        ComposeFrame(state, output_);
        takeProgress();
        if (!Closing())
            owner_.Progressed();
    }
    if (State() == RunState::StopAfterFrame && frameDepth_ == 0 && !thread_) {
        // A Stop asked for inside the frame ends the transition now; with a
        // thread engine the thread's end handler does it.
        TransitionEnded();
    }
}

std::optional<int> TransitionRun::FrameStep()
{
    SetProgress(NextProgress());
    if (EndReached())
        return std::nullopt;
    return Delay();
}

void TransitionRun::Close()
{
    SetState(RunState::Closing);
    if (thread_)
        thread_->requestInterruption();
    // The current thread ends through its end handler, which must still be
    // served; so must a thread still returning from an earlier one.
    for (const auto& thread : threads_)
        WaitForThread(*thread);
    threads_.clear();
}

void TransitionRun::Animate()
{
    if (threaded_) {
        ReleaseEndedThreads();
        auto thread = std::make_unique<AnimationThread>(*this, context_);
        thread_ = thread.get();
        threads_.push_back(std::move(thread));
        thread_->start(threadPriority_);
        return;
    }
    RunLoopEngine();
}

void TransitionRun::RunLoopEngine()
{
    // A handler may destroy the control while events are pumped; from then on
    // nothing of it may be touched.
    QPointer<QObject> alive(&context_);
    const unsigned transition = transition_;
    struct LoopScope
    {
        QPointer<QObject>& alive;
        TransitionRun& run;
        unsigned outer;
        ~LoopScope()
        {
            if (alive)
                run.loopTransition_ = outer;
        }
    } loopScope{alive, *this, loopTransition_};
    loopTransition_ = transition;

    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    const auto ours = [&] { return alive && Animating() && transition_ == transition; };
    bool ended = false;
    for (;;) {
        QElapsedTimer t0;
        t0.start();
        const std::optional<int> due = FrameStep();
        if (!alive)
            return;
        // A handler inside the frame may have stopped the transition.
        if (!ours())
            break;
        ended = !due;
        if (ended)
            break;
        // Keep the application responsive until the frame's time is up.
        const auto waiting = [&] { return ours() && t0.elapsed() <= *due && !Manual() && !IsStopping(); };
        while (waiting()) {
            wake.start(int(std::max<qint64>(1, *due - t0.elapsed() + 1)));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (!alive)
            return;
        // An event may have ended this transition, and may have started
        // another one with an engine of its own.
        if (!ours() || Manual() || IsStopping())
            break;
    }
    loopTransition_ = loopScope.outer;
    if (ended)
        TransitionEnded();
    else if (ours() && State() == RunState::Running && Manual())
        SetState(RunState::Held);
}

void TransitionRun::TransitionEnded()
{
    thread_ = nullptr;
    const RunState state = State();
    const bool quiet = state != RunState::Running && state != RunState::Held;
    // Manual switched on: the transition stays under way without an engine.
    if (!quiet && Manual()) {
        SetState(RunState::Held);
        return;
    }
    if (state != RunState::Closing)
        SetState(RunState::Idle);
    ReleaseWorkBitmaps();
    if (!quiet)
        owner_.Completed();
}

void TransitionRun::ThreadEnded([[maybe_unused]] AnimationThread* thread, bool reachedEnd)
{
    assert(thread == thread_ && "only the run's own engine reports its end");
    if (!reachedEnd && State() == RunState::Running && !Manual()) {
        // Manual went on and off again before this engine took notice: the
        // transition goes on with a new engine rather than ending early.
        thread_ = nullptr;
        Animate();
        return;
    }
    TransitionEnded();
}

void TransitionRun::WaitForThread(AnimationThread& thread)
{
    // The thread may be blocked in a call that only this (GUI) thread can
    // run: keep serving those calls until it has finished.
    while (!thread.wait(QDeadlineTimer(2)))
        QCoreApplication::sendPostedEvents(&context_, QEvent::MetaCall);
}

void TransitionRun::ReleaseEndedThreads()
{
    std::erase_if(threads_, [this](const std::unique_ptr<AnimationThread>& thread) {
        return thread.get() != thread_ && thread->isFinished();
    });
}

bool TransitionRun::Output::TakePixelFrame(const PixelFrame& frame)
{
    // A handler around a nested frame may still draw on the screen after it.
    if (run_.frameDepth_ != 1)
        return false;
    run_.pendingFrame_ = frame;
    return true;
}

void TransitionRun::WritePendingFrame()
{
    if (!pendingFrame_)
        return;
    const PixelFrame frame = *pendingFrame_;
    pendingFrame_.reset();
    ComposePixelFrame(*screen_, frame);
}

void TransitionRun::ReleaseWorkBitmaps()
{
    // The frame shown stays on the screen.
    WritePendingFrame();
    picture_.reset();
    handlersPicture_.reset();
    oldFrame_.reset();
}

void TransitionRun::AbandonTransition()
{
    ReleaseWorkBitmaps();
    if (!Closing())
        SetState(RunState::Idle);
}

int TransitionRun::NextProgress() const
{
    if (!reverse_)
        return progress_ + step_;
    return progress_ < step_ ? 0 : progress_ - step_;
}

bool TransitionRun::EndReached() const
{
    return jumpedToEnd_ || progress_ == (reverse_ ? 0 : 100);
}

} // namespace vantro
