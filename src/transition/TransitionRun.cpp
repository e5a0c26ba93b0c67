#include "transition/TransitionRun.h"

#include "effects/PixelStyles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

#include <algorithm>

namespace vantro {

TransitionRun::TransitionRun(QObject& context, RunOwner& owner) : context_(context), owner_(owner)
{
    clock_.setSingleShot(true);
    // Frames a few milliseconds apart: a coarse timer would make their
    // pace uneven.
    clock_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_, &QTimer::timeout, [this] { Tick(); });
    pace_.start();
}

void TransitionRun::SetStep(std::uint16_t value)
{
    step_ = std::clamp<std::uint16_t>(value, 1, 100);
}

void TransitionRun::SetManual(bool value)
{
    if (value == manual_)
        return;
    manual_ = value;
    if (!Animating()) {
        // Idle: the next transition is driven from its starting end.
        progress_ = reverse_ ? 100 : 0;
        return;
    }
    if (value && state_ == RunState::Running) {
        clock_.stop();
        state_ = RunState::Held;
    } else if (!value && state_ == RunState::Held) {
        state_ = RunState::Running;
        Animate();
    }
}

void TransitionRun::Execute(const std::function<TransitionStart()>& prepare)
{
    if (Animating() || Closing() || !ended_.expired())
        return;
    state_ = RunState::Running;
    QPointer<QObject> alive(&context_);
    try {
        TransitionStart start = prepare();
        transition_.reset(new Transition{.screen = start.screen,
                                         .oldFrame = std::move(start.oldFrame),
                                         .picture = std::move(start.picture),
                                         .handlersPicture = nullptr,
                                         .history = {Region(start.screen.Bounds()), false}});
        const std::weak_ptr<Transition> ours = transition_;
        // When Progress already stands there, nothing is composed here: the
        // first step composes the first frame.
        SetProgress(reverse_ ? 100 : 0);
        // A handler of the start frame may have stopped it already, or
        // destroyed the control.
        if (ours.expired())
            return;
        if (manual_)
            state_ = RunState::Held;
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
    if (Animating())
        EndTransition(false);
}

void TransitionRun::SetProgress(int value)
{
    value = std::clamp(value, 0, 100);
    if (!Animating() || value == progress_)
        return;
    // A frame of lower progress may uncover area that the style itself does
    // not invalidate.
    if (value < progress_ && !owner_.Painting())
        owner_.InvalidatePictureRect(transition_->screen.Bounds());
    progress_ = std::uint8_t(value);
    ComposeTransitionFrame();
}

void TransitionRun::ComposeTransitionFrame()
{
    const std::shared_ptr<Transition> transition = transition_;
    FrameEvents events = owner_.BoundFrameEvents();
    const bool handlers = events.beforeNewFrame || events.customDraw || events.afterNewFrame;
    if (handlers && !transition->handlersPicture)
        transition->handlersPicture = std::make_unique<Bitmap>(transition->picture->Clone());
    // Without a handler nothing writes to the picture: composing only reads
    // it.
    Bitmap& picture = transition->handlersPicture ? *transition->handlersPicture
                                                  : const_cast<Bitmap&>(*transition->picture);
    FrameState state{.screen = transition->screen,
                     .oldFrame = transition->oldFrame,
                     .picture = picture,
                     .progress = progress_,
                     .step = step_,
                     .style = style_,
                     .pictureRect = owner_.PictureBounds(),
                     .painting = owner_.Painting(),
                     .events = &events,
                     .history = &transition->history};
    // Style 0 without a handler jumps to the end inside the frame; the
    // after-frame handler already reads the new position.
    const auto takeProgress = [this, &state, &transition] {
        if (state.progress != progress_) {
            progress_ = std::uint8_t(state.progress);
            transition->jumpedToEnd = true;
        }
    };
    if (events.afterNewFrame)
        events.afterNewFrame =
            [&takeProgress, handler = std::move(events.afterNewFrame)](Bitmap& framePicture, Bitmap& screen) {
                takeProgress();
                handler(framePicture, screen);
            };
    // Every frame draws the whole screen that it does not know to hold the
    // old frame (the history says where): one left to the paint before is
    // simply replaced.
    pendingFrame_.reset();
    Output output(*this, !handlers);
    ComposeFrame(state, output);
    takeProgress();
    if (!Closing())
        owner_.Progressed();
}

void TransitionRun::Close()
{
    clock_.stop();
    state_ = RunState::Closing;
}

void TransitionRun::Animate()
{
    // The first frame follows at once.
    frameDue_ = pace_.elapsed();
    clock_.start(0);
    if (!threaded_)
        WaitWhileRunning();
}

void TransitionRun::Tick()
{
    // Delay counts from the start of one frame to the start of the next,
    // composition included; a frame starts when it is due, also when the
    // GUI thread was still busy (painting the frame before, say) and took
    // it up late: the next one is due all the same.
    const qint64 due = frameDue_;
    // Not a share of it: OnComplete may start the next transition, which
    // starts only once nothing holds this one.
    const std::weak_ptr<Transition> ours = transition_;
    try {
        SetProgress(NextProgress());
        // A handler inside the frame may have stopped or held the
        // transition, or the control may be going away.
        if (!Drives(ours))
            return;
        if (EndReached()) {
            EndTransition(true);
            return;
        }
    } catch (...) {
        // A failed frame costs that frame and the transition goes on; a
        // failed OnComplete ends nothing more. Nothing may cross the event
        // dispatch that runs this step.
        if (!Drives(ours))
            return;
    }
    // A frame that ended past the next one's time is followed at once, by
    // one frame, not by as many as it is late.
    const qint64 now = pace_.elapsed();
    frameDue_ = std::max(due + delay_, now);
    clock_.start(int(frameDue_ - now));
}

void TransitionRun::WaitWhileRunning()
{
    // Events keep flowing meanwhile, the clock's among them: any of them may
    // end or hold the transition, start another, or destroy the control.
    QPointer<QObject> alive(&context_);
    const std::weak_ptr<Transition> ours = transition_;
    while (alive && Drives(ours))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool TransitionRun::Drives(const std::weak_ptr<Transition>& transition) const
{
    return transition_ && transition_ == transition.lock() && state_ == RunState::Running;
}

void TransitionRun::EndTransition(bool reachedEnd)
{
    clock_.stop();
    state_ = RunState::Idle;
    ReleaseTransition();
    if (reachedEnd)
        owner_.Completed();
}

void TransitionRun::AbandonTransition()
{
    clock_.stop();
    ReleaseTransition();
    if (!Closing())
        state_ = RunState::Idle;
}

void TransitionRun::ReleaseTransition()
{
    WritePendingFrame();
    ended_ = transition_;
    transition_.reset();
}

bool TransitionRun::Output::TakePixelFrame(const PixelFrame& frame)
{
    if (!mayLeaveFrame_)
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
    ComposePixelFrame(transition_->screen, frame);
}

int TransitionRun::NextProgress() const
{
    if (!reverse_)
        return progress_ + step_;
    return progress_ < step_ ? 0 : progress_ - step_;
}

bool TransitionRun::EndReached() const
{
    return transition_->jumpedToEnd || progress_ == (reverse_ ? 0 : 100);
}

} // namespace vantro
