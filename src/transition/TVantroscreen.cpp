#include "transition/TVantroscreen.h"

#include "transition/PaintTarget.h"

#include "raster/RasterOps.h"
#include "transition/BitmapImage.h"
#include "transition/ControlDrawing.h"
#include "transition/QtColor.h"
#include "transition/TAnimateThread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cassert>

namespace vantro {

namespace {

// Resets a flag when the scope is left, also by an exception.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
    ~FlagScope() { FFlag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& FFlag;
};

// The part r of the buffer, with every pixel of one colour made fully
// transparent.
QImage WithTransparentColor(const Bitmap& buffer, vantro::Color key, const QRect& r)
{
    QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
    const std::uint8_t kb = BlueOf(key), kg = GreenOf(key), kr = RedOf(key);
    for (int y = 0; y < r.height(); ++y) {
        const std::uint8_t* src = buffer.Row(r.top() + y) + std::ptrdiff_t(r.left()) * 3;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < r.width(); ++x, src += 3) {
            const bool transparent = src[0] == kb && src[1] == kg && src[2] == kr;
            dst[x] = transparent ? 0 : qRgb(src[2], src[1], src[0]);
        }
    }
    return image;
}

} // namespace

TVantroscreen::TVantroscreen(QWidget* parent) : QWidget(parent)
{
    // The buffer covers every pixel on each paint: nothing is erased first,
    // so a frame never flickers through the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The colour of a window's client area on this desktop.
    FColor = FromQColor(QApplication::palette().color(QPalette::Base));
    FPicture.OnChange = [this] { PictureChanged(); };
    FBgPicture.OnChange = [this] { BgPictureChanged(); };
    resize(100, 100);
}

TVantroscreen::~TVantroscreen()
{
    FDestroying = true;
    if (FThread)
        FThread->requestInterruption();
    // The current thread ends through its end handler, which must still be
    // served; so must a thread still returning from an earlier one.
    for (const auto& thread : FThreads)
        WaitForThread(*thread);
    FThreads.clear();
}

void TVantroscreen::SetPicture(const TPicture* value)
{
    if (value)
        FPicture.Assign(*value);
    else
        FPicture.Clear();
}

void TVantroscreen::SetBgPicture(const TPicture* value)
{
    if (value)
        FBgPicture.Assign(*value);
    else
        FBgPicture.Clear();
}

void TVantroscreen::SetBgMode(TBackgroundMode value)
{
    if (value == FBgMode)
        return;
    FBgMode = value;
    if (FBgPicture.HasGraphic())
        InvalidateControl();
}

void TVantroscreen::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    if (value)
        SizeToPicture();
}

void TVantroscreen::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    FCenter = value;
    if (FPicture.HasGraphic()) {
        UpdatePictureRect();
        if (!FScreen.IsEmpty())
            InvalidateControl();
    }
}

void TVantroscreen::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    if (!FScreen.IsEmpty())
        InvalidateControl();
}

void TVantroscreen::SetStretchFine(bool value)
{
    if (value == FStretchFine)
        return;
    FStretchFine = value;
    if (!FScreen.IsEmpty())
        InvalidateControl();
}

void TVantroscreen::SetStep(std::uint16_t value)
{
    FStep = std::clamp<std::uint16_t>(value, 1, 100);
}

void TVantroscreen::SetManual(bool value)
{
    if (value == Manual())
        return;
    FManual.store(value, std::memory_order_relaxed);
    if (!FAnimating) {
        // Idle: the next transition is driven from its starting end.
        FProgress = FReverse ? 100 : 0;
        return;
    }
    // Held to running. A running engine notices the flag itself, so at most
    // one engine runs.
    if (!value && !FThread && FLoopTransition != FTransition) {
        QPointer<TVantroscreen> alive(this);
        try {
            Animate();
        } catch (...) {
            if (alive)
                AbandonTransition();
            throw;
        }
    }
}

void TVantroscreen::SetColor(vantro::Color value)
{
    if (value == FColor)
        return;
    FColor = value;
    InvalidateControl();
}

void TVantroscreen::SetTransparentMode(bool value)
{
    if (value == FTransparentMode)
        return;
    FTransparentMode = value;
    // Pixels left unpainted must show what lies behind, so the widget is
    // opaque only while every pixel is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    InvalidateControl();
}

void TVantroscreen::SetTransparentColor(vantro::Color value)
{
    if (value == FTransparentColor)
        return;
    FTransparentColor = value;
    if (FTransparentMode)
        InvalidateControl();
}

void TVantroscreen::Execute()
{
    if (FAnimating || !FPicture.HasGraphic())
        return;
    FAnimating = true;
    ++FTransition;
    QPointer<TVantroscreen> alive(this);
    try {
        PrepareTransition();
        // A handler of the start frame may have stopped it already.
        if (FAnimating && !Manual())
            Animate();
    } catch (...) {
        if (alive)
            AbandonTransition();
        throw;
    }
}

void TVantroscreen::Stop()
{
    if (!FAnimating || IsStopping())
        return;
    FStopping.store(true, std::memory_order_relaxed);
    if (FFrameDepth > 0) {
        // Called from a handler inside a frame: the frame still uses the work
        // bitmaps, and a thread engine is waiting for this very step. The
        // transition ends as soon as the frame is done.
        FStopPending = true;
        if (FThread)
            FThread->requestInterruption();
        return;
    }
    struct StoppingScope
    {
        std::atomic<bool>& stopping;
        ~StoppingScope() { stopping.store(false, std::memory_order_relaxed); }
    } stoppingScope{FStopping};
    if (FThread) {
        TAnimateThread* thread = FThread;
        thread->requestInterruption();
        WaitForThread(*thread);
        ReleaseEndedThreads();
    } else {
        TransitionEnded();
    }
}

void TVantroscreen::ClearImage()
{
    // While painting, the screen bitmap is in use by the paint.
    if (FAnimating || FScreen.IsEmpty() || FPainting)
        return;
    ComposeBufferBehind();
    FScreen = Bitmap();
    InvalidateControl();
}

void TVantroscreen::SetProgress(int value)
{
    value = std::clamp(value, 0, 100);
    if (!FAnimating || value == FProgress)
        return;
    // A frame of lower progress may uncover area that the style itself does
    // not invalidate.
    if (value < FProgress && !FPainting)
        InvalidatePictureRect(FScreen.Bounds());
    FProgress = std::uint8_t(value);

    FrameEvents events;
    FrameState state{.screen = FScreen,
                     .oldFrame = *FOldFrame,
                     .picture = *FPictureBitmap,
                     .progress = FProgress,
                     .step = FStep,
                     .style = FStyle,
                     .pictureRect = Rect::FromSize(FPicture.Width(), FPicture.Height()),
                     .painting = FPainting,
                     .events = &events,
                     .history = &FScreenHistory};
    // Style 0 without a handler jumps to the end inside the frame; the
    // after-frame handler already reads the new position.
    const auto takeProgress = [this, &state] {
        if (state.progress != FProgress) {
            FProgress = std::uint8_t(state.progress);
            FJumpedToEnd = true;
        }
    };
    if (OnBeforeNewFrame)
        events.beforeNewFrame = [this](Bitmap& picture, Bitmap& screen) {
            OnBeforeNewFrame(this, picture, screen);
        };
    if (OnCustomDraw)
        events.customDraw = [this](Bitmap& picture, Bitmap& screen, std::optional<Region>& clip) {
            OnCustomDraw(this, picture, screen, clip);
        };
    if (OnAfterNewFrame)
        events.afterNewFrame = [this, &takeProgress](Bitmap& picture, Bitmap& screen) {
            takeProgress();
            OnAfterNewFrame(this, picture, screen);
        };
    {
        ++FFrameDepth;
        struct DepthScope
        {
            int& depth;
            ~DepthScope() { --depth; }
        } depthScope{FFrameDepth};
        ComposeFrame(state, *this);
        takeProgress();
        if (OnProgress && !FDestroying)
            OnProgress(this);
    }
    if (FStopPending && FFrameDepth == 0 && !FThread) {
        // A Stop asked for inside the frame ends the transition now; with a
        // thread engine the thread's end handler does it.
        FStopPending = false;
        TransitionEnded();
        FStopping.store(false, std::memory_order_relaxed);
    }
}

void TVantroscreen::PictureChanged()
{
    if (FDestroying)
        return;
    if (FPicture.HasGraphic() && FAutoSize)
        SizeToPicture();
    if (OnChange)
        OnChange(this);
}

void TVantroscreen::BgPictureChanged()
{
    if (FBgMode != TBackgroundMode::bmNone)
        InvalidateControl();
}

void TVantroscreen::paintEvent(QPaintEvent* event)
{
    // Painting never nests and never leaves the GUI thread.
    if (FPainting || QThread::currentThread() != thread())
        return;
    FlagScope painting(FPainting);
    FPendingUpdate -= event->region();
    Paint(event->region());
}

void TVantroscreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FPicture.HasGraphic())
        UpdatePictureRect();
    if (!FScreen.IsEmpty())
        InvalidateControl();
}

void TVantroscreen::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TVantroscreen::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TVantroscreen::Paint(const QRegion& area)
{
    const Rect client = ClientRect();
    const QRect clientArea(0, 0, client.Width(), client.Height());
    if (FBuffer.Width() != client.Width() || FBuffer.Height() != client.Height()) {
        FBuffer = Bitmap(client.Width(), client.Height());
        // The next transition starts from the whole buffer.
        FBufferBehind = clientArea;
        ComposeBufferBehind();
    }
    if (FBuffer.IsEmpty())
        return;

    const QRegion shown = area & clientArea;
    QPainter painter(this);
    if (FTransparentMode) {
        ComposeBufferWithin(shown);
        const QRect bounds = shown.boundingRect();
        painter.setClipRegion(shown);
        painter.drawImage(bounds.topLeft(), WithTransparentColor(FBuffer, FTransparentColor, bounds));
        return;
    }
    PaintTarget target(painter);
    // Where the shown picture lies one to one, its pixels go to the target
    // as they are: the buffer there is brought up to date only when a
    // transition needs it.
    QRegion fromScreen;
    if (target.Direct() && !FStretch && !FScreen.IsEmpty())
        fromScreen =
            shown & QRect(FPictureRect.left, FPictureRect.top, FPictureRect.Width(), FPictureRect.Height());
    const QRegion fromBuffer = shown - fromScreen;
    ComposeBufferWithin(fromBuffer);
    FBufferBehind += fromScreen;
    target.Put(FScreen, QPoint(FPictureRect.left, FPictureRect.top), fromScreen);
    target.Put(FBuffer, QPoint(0, 0), fromBuffer);
}

void TVantroscreen::ComposeBufferWithin(const QRegion& area)
{
    // Outside the areas painted the buffer still holds what the last paints
    // made of state that has not changed since: whatever changes it
    // invalidates.
    for (const QRect& r : area)
        ComposeBuffer(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    FBufferBehind -= area;
}

void TVantroscreen::ComposeBufferBehind()
{
    if (!FBufferBehind.isEmpty())
        ComposeBufferWithin(FBufferBehind);
}

void TVantroscreen::ComposeBuffer(const Rect& r)
{
    const Region clip(r);
    // Where the shown picture lands: the parts of r outside it show the
    // colour (or the backdrop), the rest is the picture's alone.
    Rect picture{};
    if (!FScreen.IsEmpty())
        picture = !FStretch      ? FPictureRect
                  : FStretchFine ? FitRect(FPictureRect, ClientRect())
                                 : ClientRect();
    const bool backdrop = FBgPicture.HasGraphic() && FBgMode != TBackgroundMode::bmNone;
    if (backdrop) {
        FillRect(FBuffer, r, FColor);
        const Bitmap& bg = FBgPicture.AsBitmap();
        switch (FBgMode) {
        case TBackgroundMode::bmTiled:
            // Copies edge to edge from the client's corner.
            FillPattern(FBuffer, r, bg);
            break;
        case TBackgroundMode::bmStretched:
            StretchCopyThroughRegion(FBuffer, clip, ClientRect(), bg, bg.Bounds());
            break;
        case TBackgroundMode::bmCentered:
            DrawThroughRegion(FBuffer, clip, (FBuffer.Width() - bg.Width()) / 2,
                              (FBuffer.Height() - bg.Height()) / 2, bg);
            break;
        case TBackgroundMode::bmNone:
            break;
        }
    } else {
        const Rect inside = r.Intersect(picture);
        if (inside.IsEmpty()) {
            FillRect(FBuffer, r, FColor);
        } else {
            FillRect(FBuffer, Rect{r.left, r.top, r.right, inside.top}, FColor);
            FillRect(FBuffer, Rect{r.left, inside.bottom, r.right, r.bottom}, FColor);
            FillRect(FBuffer, Rect{r.left, inside.top, inside.left, inside.bottom}, FColor);
            FillRect(FBuffer, Rect{inside.right, inside.top, r.right, inside.bottom}, FColor);
        }
    }
    if (FScreen.IsEmpty())
        return;
    if (!FStretch)
        DrawThroughRegion(FBuffer, clip, FPictureRect.left, FPictureRect.top, FScreen);
    else
        StretchCopyThroughRegion(FBuffer, clip, picture, FScreen, FScreen.Bounds());
}

void TVantroscreen::PrepareTransition()
{
    // The old frame is taken from the buffer: first the buffer must hold
    // all that was painted, while the shown picture is still the one painted.
    ComposeBufferBehind();
    FJumpedToEnd = false;
    FScreen.Resize(FPicture.Width(), FPicture.Height(), FColor);
    FScreenHistory = {Region(FScreen.Bounds()), false};
    UpdatePictureRect();

    // What the viewer saw (background and previous picture) where the new
    // picture will appear, at the new picture's size.
    Rect source = FPictureRect;
    if (FStretch)
        source = FStretchFine ? FitRect(FPictureRect, ClientRect()) : ClientRect();
    FOldFrame = std::make_unique<Bitmap>(FScreen.Width(), FScreen.Height());
    StretchCopy(*FOldFrame, FOldFrame->Bounds(), FBuffer, source);

    FPictureBitmap = std::make_unique<Bitmap>(FPicture.AsBitmap().Clone());
    SetProgress(FReverse ? 100 : 0);
}

void TVantroscreen::Animate()
{
    if (FThreaded) {
        ReleaseEndedThreads();
        auto thread = std::make_unique<TAnimateThread>(*this);
        FThread = thread.get();
        FThreads.push_back(std::move(thread));
        FThread->start(FThreadPriority);
        return;
    }
    RunLoopEngine();
}

void TVantroscreen::RunLoopEngine()
{
    // A handler may destroy the control while events are pumped; from then on
    // nothing of it may be touched.
    QPointer<TVantroscreen> alive(this);
    const unsigned transition = FTransition;
    struct LoopScope
    {
        QPointer<TVantroscreen>& control;
        unsigned outer;
        ~LoopScope()
        {
            if (control)
                control->FLoopTransition = outer;
        }
    } loopScope{alive, FLoopTransition};
    FLoopTransition = transition;

    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    bool ended = false;
    for (;;) {
        QElapsedTimer t0;
        t0.start();
        SetProgress(NextProgress());
        if (!alive)
            return;
        // A handler inside the frame may have stopped the transition.
        if (!FAnimating || FTransition != transition)
            break;
        ended = EndReached();
        if (ended)
            break;
        // Keep the application responsive until the frame's time is up.
        const auto waiting = [&] {
            return alive && t0.elapsed() <= Delay() && FAnimating && FTransition == transition && !Manual() &&
                   !IsStopping();
        };
        while (waiting()) {
            wake.start(int(std::max<qint64>(1, Delay() - t0.elapsed() + 1)));
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (!alive)
            return;
        // An event may have ended this transition, and may have started
        // another one with an engine of its own.
        if (!FAnimating || FTransition != transition || Manual() || IsStopping())
            break;
    }
    FLoopTransition = loopScope.outer;
    if (ended)
        TransitionEnded();
}

void TVantroscreen::TransitionEnded()
{
    FThread = nullptr;
    // Manual switched on: the transition stays under way without an engine.
    if (!IsStopping() && Manual())
        return;
    FAnimating = false;
    FPictureBitmap.reset();
    FOldFrame.reset();
    if (OnComplete && !FDestroying && !IsStopping())
        OnComplete(this);
}

void TVantroscreen::ThreadEnded([[maybe_unused]] TAnimateThread* thread, bool reachedEnd)
{
    assert(thread == FThread && "only the control's own engine reports its end");
    if (!reachedEnd && FAnimating && !IsStopping() && !Manual() && !FDestroying) {
        // Manual went on and off again before this engine took notice: the
        // transition goes on with a new engine rather than ending early.
        FThread = nullptr;
        Animate();
        return;
    }
    TransitionEnded();
    if (FStopPending) {
        FStopPending = false;
        FStopping.store(false, std::memory_order_relaxed);
    }
}

void TVantroscreen::WaitForThread(TAnimateThread& thread)
{
    // The thread may be blocked in a call that only this (GUI) thread can
    // run: keep serving those calls until it has finished.
    while (!thread.wait(QDeadlineTimer(2)))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TVantroscreen::ReleaseEndedThreads()
{
    std::erase_if(FThreads, [this](const std::unique_ptr<TAnimateThread>& thread) {
        return thread.get() != FThread && thread->isFinished();
    });
}

void TVantroscreen::AbandonTransition()
{
    FPictureBitmap.reset();
    FOldFrame.reset();
    FAnimating = false;
}

int TVantroscreen::NextProgress() const
{
    if (!FReverse)
        return FProgress + FStep;
    return FProgress < FStep ? 0 : FProgress - FStep;
}

bool TVantroscreen::EndReached() const
{
    return FJumpedToEnd || FProgress == (FReverse ? 0 : 100);
}

void TVantroscreen::UpdatePictureRect()
{
    if (FScreen.IsEmpty())
        return;
    FPictureRect = FScreen.Bounds();
    if (FCenter)
        FPictureRect =
            FPictureRect.Offset((width() - FScreen.Width()) / 2, (height() - FScreen.Height()) / 2);
}

void TVantroscreen::InvalidatePictureRect(const Rect& r)
{
    if (FDestroying || FPainting)
        return;
    const Rect mapped = PictureToClient(r, FPictureRect, ClientRect(), FStretch, FStretchFine, FCenter);
    if (mapped.IsEmpty())
        return;
    const QRect area(mapped.left, mapped.top, mapped.Width(), mapped.Height());
    FPendingUpdate += area;
    update(area);
}

void TVantroscreen::UpdateNow()
{
    if (FPainting || FPendingUpdate.isEmpty())
        return;
    const QRegion area = FPendingUpdate;
    FPendingUpdate = QRegion();
    repaint(area);
}

void TVantroscreen::InvalidateControl()
{
    if (!FPainting && !FDestroying)
        update();
}

void TVantroscreen::SizeToPicture()
{
    // A control in a layout is sized by its layout.
    if (FPicture.HasGraphic() && !testAttribute(Qt::WA_LaidOut))
        resize(FPicture.Width(), FPicture.Height());
}

void TVantroscreen::LoadPicture(const QString& fileName)
{
    FLoader.LoadPicture(FPicture, fileName, LoadPictureInputOf(*this));
}

void TVantroscreen::LoadPictureFile(TPicture& picture, const QString& fileName)
{
    FLoader.LoadPictureFile(picture, fileName, FColor);
}

} // namespace vantro
