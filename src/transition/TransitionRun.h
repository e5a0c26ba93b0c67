#pragma once

#include "raster/Bitmap.h"
#include "raster/Rect.h"
#include "transition/compose/ComposeFrame.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace vantro {

// Where a run stands.
enum class RunState : std::uint8_t {
    // No transition is under way.
    Idle,
    // Under way, its frames drawn by the frame clock.
    Running,
    // Under way without the clock: Manual is on, and Progress written from
    // outside composes the frames.
    Held,
    // The control is going away: no frame is composed and no event fires.
    Closing,
};

// What a run needs of the control it runs in: where its frames go, and the
// control's handlers.
class RunOwner : public FrameOutput
{
public:
    // The control's frame handlers, bound to it; the unset ones stay empty.
    virtual FrameEvents BoundFrameEvents() = 0;
    // (0, 0, width, height) of the control's picture, for the effect routines.
    virtual Rect PictureBounds() const = 0;
    // A paint is under way: nothing may invalidate the control.
    virtual bool Painting() const = 0;
    virtual void Progressed() = 0;
    virtual void Completed() = 0;
};

// What a transition starts from: the screen it composes into (the control's,
// resized to the new picture), what was shown there, and the new picture,
// all of one size. The picture is the control's own, shared, not a copy: a
// frame only reads it.
struct TransitionStart
{
    Bitmap& screen;
    Bitmap oldFrame;
    std::shared_ptr<const Bitmap> picture;
};

// The run of a control's transitions: the timing properties, the position,
// and the transition under way. One timer on the GUI thread, the frame
// clock, draws every frame: each of its steps composes one frame and sets the
// clock for the next, due Delay after this one.
class TransitionRun
{
public:
    // context is the control: a wait for the end of a transition watches it
    // for destruction.
    TransitionRun(QObject& context, RunOwner& owner);
    TransitionRun(const TransitionRun&) = delete;
    TransitionRun& operator=(const TransitionRun&) = delete;

    std::uint16_t Step() const { return step_; }
    void SetStep(std::uint16_t value);
    std::uint16_t Delay() const { return delay_; }
    void SetDelay(std::uint16_t value) { delay_ = value; }
    std::uint8_t Style() const { return style_; }
    void SetStyle(std::uint8_t value) { style_ = value; }
    bool Reverse() const { return reverse_; }
    void SetReverse(bool value) { reverse_ = value; }
    bool Manual() const { return manual_; }
    void SetManual(bool value);
    // On: Execute, and Manual switched off, return at once. Off: they return
    // only when the transition has ended or is held, keeping events flowing
    // meanwhile. Either way the clock draws the same frames.
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool value) { threaded_ = value; }

    bool Animating() const { return state_ == RunState::Running || state_ == RunState::Held; }
    bool Closing() const { return state_ == RunState::Closing; }
    std::uint8_t Progress() const { return progress_; }

    // Starts a transition (nothing while one is under way): prepare gives
    // what it starts from; the start frame is composed, then the clock runs
    // unless Manual is on. An error while preparing or composing the start
    // frame leaves the run idle and reaches the caller.
    void Execute(const std::function<TransitionStart()>& prepare);
    // Ends the transition under way where it stands, without OnComplete.
    void Stop();
    void SetProgress(int value);
    // Ends the run for good (the control is going away): no frame is drawn
    // and no event fires from then on.
    void Close();

    // The frame the screen is to show but does not hold yet (the last frame
    // composed was taken to be shown straight from its pictures, which the
    // transition keeps meanwhile), or null.
    const PixelFrame* PendingFrame() const { return pendingFrame_ ? &*pendingFrame_ : nullptr; }
    // Writes that frame into the screen, which then holds what it shows.
    void WritePendingFrame();

private:
    // The work of one transition: what each frame reads and writes.
    struct Transition
    {
        Bitmap& screen;
        const Bitmap oldFrame;
        std::shared_ptr<const Bitmap> picture;
        // The frame handlers are given the picture to draw on, and the
        // frames after them read what they drew: from the first frame with
        // a handler on, the transition works on a copy of its own.
        std::unique_ptr<Bitmap> handlersPicture;
        // What the last frame left on the screen, for the next one.
        ScreenHistory history;
        // The frame replaced the old picture in one step on its own (style 0
        // without a handler): the transition ends there in either direction.
        bool jumpedToEnd = false;
    };

    // Where a frame goes: the owner; a frame that runs no handler may be
    // left for the owner's paint to show straight from the two pictures (a
    // frame with handlers may be drawn over by them, or by a frame composed
    // inside one of them).
    class Output final : public FrameOutput
    {
    public:
        Output(TransitionRun& run, bool mayLeaveFrame) : run_(run), mayLeaveFrame_(mayLeaveFrame) {}
        void InvalidatePictureRect(const Rect& r) override { run_.owner_.InvalidatePictureRect(r); }
        void InvalidatePictureRegion(const Region& r) override { run_.owner_.InvalidatePictureRegion(r); }
        void UpdateNow() override { run_.owner_.UpdateNow(); }
        bool TakePixelFrame(const PixelFrame& frame) override;

    private:
        TransitionRun& run_;
        const bool mayLeaveFrame_;
    };

    // Composes the frame for progress_.
    void ComposeTransitionFrame();
    // Starts the clock; waits for the end when not Threaded.
    void Animate();
    // The clock's step: one frame by the step rule, and the clock set for
    // the next, or the end of the transition.
    void Tick();
    void WaitWhileRunning();
    // The clock is drawing that transition: it is the one under way, and
    // running.
    bool Drives(const std::weak_ptr<Transition>& transition) const;
    // With reachedEnd, OnComplete follows; otherwise the transition stops
    // where it stands.
    void EndTransition(bool reachedEnd);
    // Drops the transition's work after an error.
    void AbandonTransition();
    // Frees the old frame and the pictures of the transition that ended; the
    // frame shown stays on the screen.
    void ReleaseTransition();
    int NextProgress() const;
    bool EndReached() const;

    QObject& context_;
    RunOwner& owner_;

    std::uint16_t step_ = 4;
    std::uint16_t delay_ = 30;
    std::uint8_t style_ = 101;
    bool reverse_ = false;
    bool manual_ = false;
    bool threaded_ = true;

    RunState state_ = RunState::Idle;
    std::uint8_t progress_ = 0;
    // The transition under way. Each frame holds it too, so that a handler
    // that stops it inside the frame frees nothing the frame still uses.
    std::shared_ptr<Transition> transition_;
    // The transition that ended last: still there only while a frame of it
    // is being composed (one of the frame's handlers stopped it). The
    // screen is that frame's until it returns: no new transition starts.
    std::weak_ptr<const Transition> ended_;
    std::optional<PixelFrame> pendingFrame_;
    QTimer clock_;
    // The time the frames keep to, and when the next frame is due on it.
    QElapsedTimer pace_;
    qint64 frameDue_ = 0;
};

} // namespace vantro
