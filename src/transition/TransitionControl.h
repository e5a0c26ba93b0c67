#pragma once

#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "raster/Rect.h"
#include "raster/Region.h"
#include "transition/TransitionRun.h"
#include "transition/compose/ComposeFrame.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QRegion>
#include <QString>
#include <QThread>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace vantro {

class TransitionControl;

// A transition style: 0 is no effect, 1..150 the numbered styles.
using TransitionStyle = std::uint8_t;

enum class BackgroundMode { None, Tiled, Stretched, Centered };

using ControlEvent = std::function<void(TransitionControl* sender)>;
// Frame events: picture is the bitmap copy of the new picture, screen the
// frame being composed.
using ControlFrameEvent = std::function<void(TransitionControl* sender, Bitmap& picture, Bitmap& screen)>;
// The style-0 hook: besides drawing into screen, the handler may set
// screenClip, the part of screen through which the new picture then appears
// (left unset: all of it).
using ControlCustomDrawEvent = std::function<void(TransitionControl* sender, Bitmap& picture, Bitmap& screen,
                                                  std::optional<Region>& screenClip)>;

// The transition control: shows one picture and passes from what it shows to
// Picture frame by frame with one of the numbered styles. It owns the
// properties, the shown frame and the off-screen buffer it paints through;
// its TransitionRun times and composes the frames. The buffer always covers
// the whole widget, so the control is opaque and never erased.
//
// Placement: a control in a layout is sized by the layout (the way to make it
// fill a window, as an alignment to the whole client area would); AutoSize and
// SizeToPicture resize only a control that no layout manages.
//
// Every member is used on the GUI thread; so are the frames, each drawn by
// the run's frame clock.
class TransitionControl : public QWidget, private RunOwner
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
    std::uint16_t Step() const { return run_.Step(); }
    void SetStep(std::uint16_t value) { run_.SetStep(value); }
    // Minimum milliseconds from the start of one frame to the next.
    std::uint16_t Delay() const { return run_.Delay(); }
    void SetDelay(std::uint16_t value) { run_.SetDelay(value); }
    TransitionStyle Style() const { return run_.Style(); }
    void SetStyle(TransitionStyle value) { run_.SetStyle(value); }
    bool Reverse() const { return run_.Reverse(); }
    void SetReverse(bool value) { run_.SetReverse(value); }
    // Holds a transition: no engine runs while it is on, and Progress written
    // from outside composes the frames.
    bool Manual() const { return run_.Manual(); }
    void SetManual(bool value) { run_.SetManual(value); }
    // Off: Execute returns only when the transition has ended (or is held).
    bool Threaded() const { return run_.Threaded(); }
    void SetThreaded(bool value) { run_.SetThreaded(value); }
    // Kept as a setting of the control; the frames are drawn on the GUI
    // thread whatever it says, at the same pace.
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
    // under way or without a graphic. An error while preparing it leaves the
    // control idle and reaches the caller.
    void Execute();
    // Ends a running transition where it stands, without OnComplete.
    void Stop() { run_.Stop(); }
    // Drops the shown picture so only the background remains (not while a
    // transition is under way).
    void ClearImage();
    // Position of the running transition, 0..100. Written while idle it is
    // ignored; values above 100 are 100.
    std::uint8_t Progress() const { return run_.Progress(); }
    void SetProgress(int value) { run_.SetProgress(value); }
    bool Animating() const { return run_.Animating(); }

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
    // Brings the buffer up to date within area (all of it after a resize)
    // and puts area on screen.
    void Paint(const QRegion& area);
    // Composes rectangle r of the buffer: colour, backdrop, shown picture.
    void ComposeBuffer(const Rect& r);
    void ComposeBufferWithin(const QRegion& area);
    // Brings the parts of the buffer up to date that paints took straight
    // from the shown picture.
    void ComposeBufferBehind();
    TransitionStart PrepareTransition();
    void UpdatePictureRect();
    void InvalidateControl();
    // Marks area (client coordinates) for the next synchronous update.
    void InvalidateClientArea(const QRegion& area);
    void SizeToPicture();
    void BgPictureChanged();
    Rect ClientRect() const { return Rect::FromSize(width(), height()); }

    // What the run needs of the control.
    void InvalidatePictureRect(const Rect& r) override;
    void InvalidatePictureRegion(const Region& r) override;
    void UpdateNow() override;
    FrameEvents BoundFrameEvents() override;
    Rect PictureBounds() const override { return Rect::FromSize(picture_.Width(), picture_.Height()); }
    bool Painting() const override { return painting_; }
    void Progressed() override;
    void Completed() override;

    PictureHolder picture_;
    PictureHolder bgPicture_;
    BackgroundMode bgMode_ = BackgroundMode::Tiled;
    bool autoSize_ = true;
    bool center_ = false;
    bool stretch_ = false;
    bool stretchFine_ = false;
    vantro::Color color_ = kWhite;
    bool transparentMode_ = false;
    vantro::Color transparentColor_ = kBlack;
    QThread::Priority threadPriority_ = QThread::NormalPriority;

    // The frame shown: the run composes into it during a transition, and it
    // keeps the last frame afterwards.
    Bitmap screen_;
    Bitmap buffer_;
    // Where the buffer lags behind what was painted.
    QRegion bufferBehind_;
    Rect pictureRect_;
    // A paint is under way: painting never nests, and nothing invalidates
    // the control meanwhile. It is no part of the run's state: a paint comes
    // in any state of the transition.
    bool painting_ = false;
    // Invalidated since the last synchronous update.
    QRegion pendingUpdate_;
    // Decoders and the previous picture's size, kept from one load to the
    // next.
    PictureLoader loader_;
    TransitionRun run_{*this, *this};
};

} // namespace vantro
