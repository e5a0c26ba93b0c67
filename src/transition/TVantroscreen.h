#pragma once

#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "raster/Rect.h"
#include "raster/Region.h"
#include "transition/PictureLoader.h"
#include "transition/TPicture.h"
#include "transition/compose/ComposeFrame.h"

#include <QFont>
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

class TAnimateThread;
class TVantroscreen;

// A transition style: 0 is no effect, 1..150 the numbered styles.
using TShowStyle = std::uint8_t;

enum class TBackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };

using TNotifyEvent = std::function<void(TVantroscreen* sender)>;
// Frame events: picture is the 24-bit copy of the new picture, screen the
// frame being composed.
using TFrameEvent = std::function<void(TVantroscreen* sender, Bitmap& picture, Bitmap& screen)>;
// The style-0 hook: besides drawing into screen, the handler may set
// screenClip, the part of screen through which the new picture then appears
// (left unset: all of it).
using TCustomDrawEvent = std::function<void(TVantroscreen* sender, Bitmap& picture, Bitmap& screen,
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
class TVantroscreen : public QWidget, private FrameOutput
{
    Q_OBJECT

public:
    explicit TVantroscreen(QWidget* parent = nullptr);
    // Ends a running transition first (no OnComplete, no OnProgress).
    ~TVantroscreen() override;

    // The picture the next transition shows. Setting it does not change the
    // display; a null value clears the graphic, any other is copied.
    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture* value);
    // Drawn behind the shown picture, by BgMode.
    TPicture& BgPicture() { return FBgPicture; }
    const TPicture& BgPicture() const { return FBgPicture; }
    void SetBgPicture(const TPicture* value);

    TBackgroundMode BgMode() const { return FBgMode; }
    void SetBgMode(TBackgroundMode value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool StretchFine() const { return FStretchFine; }
    void SetStretchFine(bool value);
    // Percent of the transition per frame, 1..100 (0 is stored as 1).
    std::uint16_t Step() const { return FStep; }
    void SetStep(std::uint16_t value);
    // Minimum milliseconds from the start of one frame to the next.
    std::uint16_t Delay() const { return FDelay.load(std::memory_order_relaxed); }
    void SetDelay(std::uint16_t value) { FDelay.store(value, std::memory_order_relaxed); }
    TShowStyle Style() const { return FStyle; }
    void SetStyle(TShowStyle value) { FStyle = value; }
    bool Reverse() const { return FReverse; }
    void SetReverse(bool value) { FReverse = value; }
    // Holds a transition: no engine runs while it is on, and Progress written
    // from outside composes the frames.
    bool Manual() const { return FManual.load(std::memory_order_relaxed); }
    void SetManual(bool value);
    bool Threaded() const { return FThreaded; }
    void SetThreaded(bool value) { FThreaded = value; }
    QThread::Priority ThreadPriority() const { return FThreadPriority; }
    void SetThreadPriority(QThread::Priority value) { FThreadPriority = value; }
    // The fill colour of the client area and of new screen area.
    vantro::Color Color() const { return FColor; }
    void SetColor(vantro::Color value);
    // When on, pixels of TransparentColor are not painted, so what lies
    // behind the control shows through.
    bool TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(bool value);
    vantro::Color TransparentColor() const { return FTransparentColor; }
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
    std::uint8_t Progress() const { return FProgress; }
    void SetProgress(int value);
    bool Animating() const { return FAnimating; }

    TFrameEvent OnBeforeNewFrame;
    TCustomDrawEvent OnCustomDraw;
    TFrameEvent OnAfterNewFrame;
    TNotifyEvent OnChange;
    TNotifyEvent OnProgress;
    TNotifyEvent OnComplete;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // What loading a picture file into Picture does with it.
    bool FitOnLoad = true;
    std::uint8_t ImageSizeMode = 0;
    bool PreviewMode = false;
    QString CaptionText;
    QFont CaptionFont;
    std::uint8_t CaptionPosition = 0;
    int CaptionX = 0;
    int CaptionY = 0;
    bool RandomPosition = false;
    std::uint8_t BackgroundKind = 0;
    std::unique_ptr<TPicture> BackgroundPicture;
    // The colour of the caption's letters (a QFont carries none).
    vantro::Color CaptionFontColor = kBlack;

    // Loads a picture file into Picture and fits it for the show. Never
    // raises: a step that fails ends the load, and Picture keeps what the
    // steps before it made.
    void LoadPicture(const QString& fileName);
    // The decoding step alone, into any picture (the backdrop, say), over
    // Color; raises PictureError.
    void LoadPictureFile(TPicture& picture, const QString& fileName);

protected:
    // Picture's change notification.
    virtual void PictureChanged();

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class TAnimateThread;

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
    void ThreadEnded(TAnimateThread* thread, bool reachedEnd);
    void WaitForThread(TAnimateThread& thread);
    void ReleaseEndedThreads();
    // Drops the work bitmaps and goes idle after an error.
    void AbandonTransition();
    int NextProgress() const;
    bool EndReached() const;
    bool IsStopping() const { return FStopping.load(std::memory_order_relaxed); }
    void UpdatePictureRect();
    void InvalidatePictureRect(const Rect& r) override;
    void UpdateNow() override;
    void InvalidateControl();
    void SizeToPicture();
    void BgPictureChanged();
    Rect ClientRect() const { return Rect::FromSize(width(), height()); }

    TPicture FPicture;
    TPicture FBgPicture;
    TBackgroundMode FBgMode = TBackgroundMode::bmTiled;
    bool FAutoSize = true;
    bool FCenter = false;
    bool FStretch = false;
    bool FStretchFine = false;
    std::uint16_t FStep = 4;
    std::atomic<std::uint16_t> FDelay{30};
    TShowStyle FStyle = 101;
    bool FReverse = false;
    std::atomic<bool> FManual{false};
    bool FThreaded = true;
    QThread::Priority FThreadPriority = QThread::NormalPriority;
    vantro::Color FColor = kWhite;
    bool FTransparentMode = false;
    vantro::Color FTransparentColor = kBlack;

    Bitmap FScreen;
    // What the last frame left on FScreen, for the next one.
    vantro::ScreenHistory FScreenHistory;
    Bitmap FBuffer;
    // Where the buffer lags behind what was painted.
    QRegion FBufferBehind;
    std::unique_ptr<Bitmap> FOldFrame;
    std::unique_ptr<Bitmap> FPictureBitmap;
    Rect FPictureRect;
    std::uint8_t FProgress = 0;
    bool FAnimating = false;
    std::atomic<bool> FStopping{false};
    bool FPainting = false;
    bool FDestroying = false;

    // The running animation thread (null with no thread engine), and every
    // thread object not yet released: one may still be returning from its
    // end handler when the next transition starts.
    TAnimateThread* FThread = nullptr;
    std::vector<std::unique_ptr<TAnimateThread>> FThreads;
    // Counts the transitions started, so that a loop engine left on the
    // stack by a nested Stop and Execute does not drive the new one.
    unsigned FTransition = 0;
    // The transition the innermost loop engine on the stack drives (0: none).
    unsigned FLoopTransition = 0;
    // The frame replaced the old picture in one step on its own (style 0
    // without a handler): the transition ends there in either direction.
    bool FJumpedToEnd = false;
    // Nesting of frames being composed: a Stop from inside one waits for the
    // frame to finish.
    int FFrameDepth = 0;
    bool FStopPending = false;
    // Invalidated since the last synchronous update.
    QRegion FPendingUpdate;
    // Decoders, the fitted picture's rectangle and the previous picture's
    // size, kept from one load to the next.
    PictureLoader FLoader;
};

} // namespace vantro
