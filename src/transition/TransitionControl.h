#pragma once

#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "raster/Rect.h"
#include "raster/Region.h"
#include "transition/PictureHolder.h"
#include "transition/PictureLoader.h"
#include "transition/compose/ComposeFrame.h"

#include <QRegion>
#include <QString>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantro {

class AnimationThread;
class TransitionControl;

// A transition style: 0 is no effect, 1..150 the numbered styles.
using TransitionStyle = std::uint8_t;

enum class BackgroundMode { None, Tiled, Stretched, Centered };

using ControlEvent = std::function<void(TransitionControl* sender)>;
// Frame events: picture is the 24-bit copy of the new picture, screen the
// frame being composed.
using ControlFrameEvent = std::function<void(TransitionControl* sender, Bitmap& picture, Bitmap& screen)>;
// The style-0 hook: besides drawing into screen, the handler may set
// screenClip, the part of screen through which the new picture then appears
// (left unset: all of it).
using ControlCustomDrawEvent = std::function<void(TransitionControl* sender, Bitmap& picture, Bitmap& screen,
                                                  std::optional<Region>& screenClip)>;

// The transition control: shows one picture and passes from what it shows to
// Picture frame by frame with one of the numbered styles. It paints through
// an off-screen buffer that always covers the whole widget, so it is opaque
// and never erased.
//
// Placement: a control in a layout is sized by the layout (the way to make it
// fill a window, as an alignment to the whole client area would); AutoSize and
// SizeToPicture resize only a control that no layout manages.
//
// Every member is used on the GUI thread. The animation thread only times the
// frames; each step runs here.
class TransitionControl : public QWidget, private FrameOutput
{
    Q_OBJECT

public:
    explicit TransitionControl(QWidget* parent = nullptr);
    // Ends a running transition first (no OnComplete, no OnProgress).
    ~TransitionControl() override;

    // The picture the next transition shows. Setting it does not change the
    // display; a null value clears the graphic, any other is copied.
    PictureHolder& Picture() { return picture_; }
    const PictureHolder& Picture() const { return picture_; }
    void SetPicture(const PictureHolder* value);
    // Drawn behind the shown picture, by BgMode.
    PictureHolder& BgPicture() { return bgPicture_; }
    const PictureHolder& BgPicture() const { return bgPicture_; }
    void SetBgPicture(const PictureHolder* value);

    BackgroundMode BgMode() const { return bgMode_; }
    void SetBgMode(BackgroundMode value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool StretchFine() const { return stretchFine_; }
    void SetStretchFine(bool value);
    // Percent of the transition per frame, 1..100 (0 is stored as 1).
    std::uint16_t Step() const { return step_; }
    void SetStep(std::uint16_t value);
    // Minimum milliseconds from the start of one frame to the next.
    std::uint16_t Delay() const { return delay_.load(std::memory_order_relaxed); }
    void SetDelay(std::uint16_t value) { delay_.store(value, std::memory_order_relaxed); }
    TransitionStyle Style() const { return style_; }
    void SetStyle(TransitionStyle value) { style_ = value; }
    bool Reverse() const { return reverse_; }
    void SetReverse(bool value) { reverse_ = value; }
    // Holds a transition: no engine runs while it is on, and Progress written
    // from outside composes the frames.
    bool Manual() const { return manual_.load(std::memory_order_relaxed); }
    void SetManual(bool value);
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool value) { threaded_ = value; }
    QThread::Priority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(QThread::Priority value) { threadPriority_ = value; }
    // The fill colour of the client area and of new screen area.
    vantro::Color Color() const { return color_; }
    void SetColor(vantro::Color value);
    // When on, pixels of TransparentColor are not painted, so what lies
    // behind the control shows through.
    bool TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(bool value);
    vantro::Color TransparentColor() const { return transparentColor_; }
    void SetTransparentColor(vantro::Color value);

    // Starts a transition from what is shown to Picture; nothing while one is
    // under way or without a graphic. An error while preparing or while the
    // loop engine runs leaves the control idle and reaches the caller.
    void Execute();
    // Ends a running transition where it stands, without OnComplete.
    void Stop();
    // Drops the shown picture so only the background remains (not while a
    // transition is under way).
    void ClearImage();
    // Position of the running transition, 0..100. Written while idle it is
    // ignored; values above 100 are 100.
    std::uint8_t Progress() const { return progress_; }
    void SetProgress(int value);
    bool Animating() const { return animating_; }

    ControlFrameEvent OnBeforeNewFrame;
    ControlCustomDrawEvent OnCustomDraw;
    ControlFrameEvent OnAfterNewFrame;
    ControlEvent OnChange;
    ControlEvent OnProgress;
    ControlEvent OnComplete;
    ControlEvent OnMouseEnter;
    ControlEvent OnMouseLeave;

    // Loads a picture file into Picture and fits it to this control as
    // options say. Never raises: a step that fails ends the load, and Picture
    // keeps what the steps before it made.
    void LoadPicture(const QString& fileName, const LoadOptions& options);
    // The decoding step alone, into any picture (the backdrop, say), over
    // Color; raises PictureError.
    void LoadPictureFile(PictureHolder& picture, const QString& fileName);

protected:
    // Picture's change notification.
    virtual void PictureChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class AnimationThread;

    // Brings the buffer up to date within area (all of it after a resize)
    // and puts area on screen.
    void Paint(const QRegion& area);
    // Composes rectangle r of the buffer: colour, backdrop, shown picture.
    void ComposeBuffer(const Rect& r);
    void ComposeBufferWithin(const QRegion& area);
    // Brings the parts of the buffer up to date that paints took straight
    // from the shown picture.
    void ComposeBufferBehind();
    void PrepareTransition();
    void Animate();
    void RunLoopEngine();
    void TransitionEnded();
    // The animation thread's end handler, on the GUI thread.
    void ThreadEnded(AnimationThread* thread, bool reachedEnd);
    void WaitForThread(AnimationThread& thread);
    void ReleaseEndedThreads();
    // Drops the work bitmaps and goes idle after an error.
    void AbandonTransition();
    int NextProgress() const;
    bool EndReached() const;
    bool IsStopping() const { return stopping_.load(std::memory_order_relaxed); }
    void UpdatePictureRect();
    void InvalidatePictureRect(const Rect& r) override;
    void UpdateNow() override;
    void InvalidateControl();
    void SizeToPicture();
    void BgPictureChanged();
    Rect ClientRect() const { return Rect::FromSize(width(), height()); }

    PictureHolder picture_;
    PictureHolder bgPicture_;
    BackgroundMode bgMode_ = BackgroundMode::Tiled;
    bool autoSize_ = true;
    bool center_ = false;
    bool stretch_ = false;
    bool stretchFine_ = false;
    std::uint16_t step_ = 4;
    std::atomic<std::uint16_t> delay_{30};
    TransitionStyle style_ = 101;
    bool reverse_ = false;
    std::atomic<bool> manual_{false};
    bool threaded_ = true;
    QThread::Priority threadPriority_ = QThread::NormalPriority;
    vantro::Color color_ = kWhite;
    bool transparentMode_ = false;
    vantro::Color transparentColor_ = kBlack;

    Bitmap screen_;
    // What the last frame left on screen_, for the next one.
    vantro::ScreenHistory screenHistory_;
    Bitmap buffer_;
    // Where the buffer lags behind what was painted.
    QRegion bufferBehind_;
    std::unique_ptr<Bitmap> oldFrame_;
    std::unique_ptr<Bitmap> pictureBitmap_;
    Rect pictureRect_;
    std::uint8_t progress_ = 0;
    bool animating_ = false;
    std::atomic<bool> stopping_{false};
    bool painting_ = false;
    bool destroying_ = false;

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
    // The frame replaced the old picture in one step on its own (style 0
    // without a handler): the transition ends there in either direction.
    bool jumpedToEnd_ = false;
    // Nesting of frames being composed: a Stop from inside one waits for the
    // frame to finish.
    int frameDepth_ = 0;
    bool stopPending_ = false;
    // Invalidated since the last synchronous update.
    QRegion pendingUpdate_;
    // Decoders, the fitted picture's rectangle and the previous picture's
    // size, kept from one load to the next.
    PictureLoader loader_;
};

} // namespace vantro
