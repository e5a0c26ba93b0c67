#pragma once

#include "raster/Bitmap.h"
#include "raster/Rect.h"
#include "transition/compose/ComposeFrame.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace vantro {

class AnimationThread;

// Where a transition stands.
enum class RunState : std::uint8_t {
    // No transition is under way.
    Idle,
    // Under way, driven by an engine (or about to be).
    Running,
    // Under way without an engine: Manual is on, and Progress written from
    // outside composes the frames.
    Held,
    // Stop is ending it where it stands, without OnComplete.
    Stopping,
    // Stop was asked from inside a frame, which still uses the work bitmaps:
    // the transition ends, without OnComplete, once that frame is done.
    StopAfterFrame,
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

// The run of a control's transitions: the timing properties, the work
// bitmaps, the position and the state of the transition under way, and the
// two engines that time its frames: a thread (AnimationThread) or a loop on
// the GUI thread that keeps events flowing between frames. Both only call
// FrameStep; every frame is composed on the GUI thread.
class TransitionRun
{
public:
    // context is the control: the thread runs each step in its thread, and
    // the loop engine watches it for destruction.
    TransitionRun(QObject& context, RunOwner& owner);
    ~TransitionRun();
    TransitionRun(const TransitionRun&) = delete;
    TransitionRun& operator=(const TransitionRun&) = delete;

    std::uint16_t Step() const { return step_; }
    void SetStep(std::uint16_t value);
    std::uint16_t Delay() const { return delay_.load(std::memory_order_relaxed); }
    void SetDelay(std::uint16_t value) { delay_.store(value, std::memory_order_relaxed); }
    std::uint8_t Style() const { return style_; }
    void SetStyle(std::uint8_t value) { style_ = value; }
    bool Reverse() const { return reverse_; }
    void SetReverse(bool value) { reverse_ = value; }
    bool Manual() const { return manual_.load(std::memory_order_relaxed); }
    void SetManual(bool value);
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool value) { threaded_ = value; }
    QThread::Priority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(QThread::Priority value) { threadPriority_ = value; }

    RunState State() const { return state_.load(std::memory_order_relaxed); }
    bool Animating() const;
    bool Closing() const { return State() == RunState::Closing; }
    std::uint8_t Progress() const { return progress_; }

    // Starts a transition (nothing while one is under way): prepare gives
    // what it starts from; the start frame is composed, then an engine runs
    // unless Manual is on. An error leaves the run idle and reaches the
    // caller.
    void Execute(const std::function<TransitionStart()>& prepare);
    void Stop();
    void SetProgress(int value);
    // One frame: the next position by the step rule, composed. Gives the
    // time from this frame's start to the next one's in milliseconds, or
    // nullopt when the transition has reached its end.
    std::optional<int> FrameStep();
    // Ends the run for good (the control is going away): a running thread is
    // stopped and waited for; no event fires from then on.
    void Close();

    // The frame the screen is to show but does not hold yet (the last frame
    // composed was taken to be shown straight from its pictures, which the
    // run keeps meanwhile), or null.
    const PixelFrame* PendingFrame() const { return pendingFrame_ ? &*pendingFrame_ : nullptr; }
    // Writes that frame into the screen, which then holds what it shows.
    void WritePendingFrame();

private:
    friend class AnimationThread;

    // Where the run's frames go: the owner, except that a frame composed
    // outside any other frame's handler may be left for the owner's paint
    // to show straight from the two pictures.
    class Output final : public FrameOutput
    {
    public:
        explicit Output(TransitionRun& run) : run_(run) {}
        void InvalidatePictureRect(const Rect& r) override { run_.owner_.InvalidatePictureRect(r); }
        void InvalidatePictureRegion(const Region& r) override { run_.owner_.InvalidatePictureRegion(r); }
        void UpdateNow() override { run_.owner_.UpdateNow(); }
        bool TakePixelFrame(const PixelFrame& frame) override;

    private:
        TransitionRun& run_;
    };

    bool IsStopping() const;
    void Animate();
    void RunLoopEngine();
    // The end of a transition's engine, or of the transition when Stop ends
    // it. With Manual on, the transition stays under way, held.
    void TransitionEnded();
    // The animation thread's end handler, on the GUI thread.
    void ThreadEnded(AnimationThread* thread, bool reachedEnd);
    void WaitForThread(AnimationThread& thread);
    void ReleaseEndedThreads();
    // Drops the work bitmaps and goes idle after an error.
    void AbandonTransition();
    // Frees the old frame and the pictures of the transition that ended.
    void ReleaseWorkBitmaps();
    int NextProgress() const;
    bool EndReached() const;
    void SetState(RunState state) { state_.store(state, std::memory_order_relaxed); }

    QObject& context_;
    RunOwner& owner_;

    std::uint16_t step_ = 4;
    std::atomic<std::uint16_t> delay_{30};
    std::uint8_t style_ = 101;
    bool reverse_ = false;
    std::atomic<bool> manual_{false};
    bool threaded_ = true;
    QThread::Priority threadPriority_ = QThread::NormalPriority;

    // Read by the animation thread between its steps.
    std::atomic<RunState> state_{RunState::Idle};
    std::uint8_t progress_ = 0;
    // The frame replaced the old picture in one step on its own (style 0
    // without a handler): the transition ends there in either direction.
    bool jumpedToEnd_ = false;
    Bitmap* screen_ = nullptr;
    std::unique_ptr<Bitmap> oldFrame_;
    std::shared_ptr<const Bitmap> picture_;
    // The frame handlers are given the picture to draw on, and the frames
    // after them read what they drew: from the first frame with a handler
    // on, the transition works on a copy of its own.
    std::unique_ptr<Bitmap> handlersPicture_;
    // What the last frame left on the screen, for the next one.
    ScreenHistory screenHistory_;
    Output output_{*this};
    std::optional<PixelFrame> pendingFrame_;
    // Nesting of frames being composed: a Stop from inside one waits for the
    // frame to finish.
    int frameDepth_ = 0;

    // The running animation thread (null with no thread engine), and every
    // thread object not yet released: one may still be returning from its
    // end handler when the next transition starts.
    AnimationThread* thread_ = nullptr;
    std::vector<std::unique_ptr<AnimationThread>> threads_;
    // Counts the transitions started, so that a loop engine left on the
    // stack by a nested Stop and Execute does not drive the new one.
    unsigned transition_ = 0;
    // The transition the innermost loop engine on the stack drives (0: none).
    unsigned loopTransition_ = 0;
};

} // namespace vantro
