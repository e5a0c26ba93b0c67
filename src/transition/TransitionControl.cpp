#include "transition/TransitionControl.h"

#include "transition/PaintTarget.h"

#include "picture/ControlDrawing.h"
#include "raster/RasterOps.h"
#include "transition/AnimationThread.h"
#include "transition/BitmapImage.h"
#include "transition/QtColor.h"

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
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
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

TransitionControl::TransitionControl(QWidget* parent) : QWidget(parent)
{
    // The buffer covers every pixel on each paint: nothing is erased first,
    // so a frame never flickers through the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // The colour of a window's client area on this desktop.
    color_ = FromQColor(QApplication::palette().color(QPalette::Base));
    picture_.OnChange = [this] { PictureChanged(); };
    bgPicture_.OnChange = [this] { BgPictureChanged(); };
    resize(100, 100);
}

TransitionControl::~TransitionControl()
{
    destroying_ = true;
    if (thread_)
        thread_->requestInterruption();
    // The current thread ends through its end handler, which must still be
    // served; so must a thread still returning from an earlier one.
    for (const auto& thread : threads_)
        WaitForThread(*thread);
    threads_.clear();
}

void TransitionControl::SetPicture(const PictureHolder* value)
{
    if (value)
        picture_.Assign(*value);
    else
        picture_.Clear();
}

void TransitionControl::SetBgPicture(const PictureHolder* value)
{
    if (value)
        bgPicture_.Assign(*value);
    else
        bgPicture_.Clear();
}

void TransitionControl::SetBgMode(BackgroundMode value)
{
    if (value == bgMode_)
        return;
    bgMode_ = value;
    if (bgPicture_.HasGraphic())
        InvalidateControl();
}

void TransitionControl::SetAutoSize(bool value)
{
    if (value == autoSize_)
        return;
    autoSize_ = value;
    if (value)
        SizeToPicture();
}

void TransitionControl::SetCenter(bool value)
{
    if (value == center_)
        return;
    center_ = value;
    if (picture_.HasGraphic()) {
        UpdatePictureRect();
        if (!screen_.IsEmpty())
            InvalidateControl();
    }
}

void TransitionControl::SetStretch(bool value)
{
    if (value == stretch_)
        return;
    stretch_ = value;
    if (!screen_.IsEmpty())
        InvalidateControl();
}

void TransitionControl::SetStretchFine(bool value)
{
    if (value == stretchFine_)
        return;
    stretchFine_ = value;
    if (!screen_.IsEmpty())
        InvalidateControl();
}

void TransitionControl::SetStep(std::uint16_t value)
{
    step_ = std::clamp<std::uint16_t>(value, 1, 100);
}

void TransitionControl::SetManual(bool value)
{
    if (value == Manual())
        return;
    manual_.store(value, std::memory_order_relaxed);
    if (!animating_) {
        // Idle: the next transition is driven from its starting end.
        progress_ = reverse_ ? 100 : 0;
        return;
    }
    // Held to running. A running engine notices the flag itself, so at most
    // one engine runs.
    if (!value && !thread_ && loopTransition_ != transition_) {
        QPointer<TransitionControl> alive(this);
        try {
            Animate();
        } catch (...) {
            if (alive)
                AbandonTransition();
            throw;
        }
    }
}

void TransitionControl::SetColor(vantro::Color value)
{
    if (value == color_)
        return;
    color_ = value;
    InvalidateControl();
}

void TransitionControl::SetTransparentMode(bool value)
{
    if (value == transparentMode_)
        return;
    transparentMode_ = value;
    // Pixels left unpainted must show what lies behind, so the widget is
    // opaque only while every pixel is painted.
    setAttribute(Qt::WA_OpaquePaintEvent, !value);
    InvalidateControl();
}

void TransitionControl::SetTransparentColor(vantro::Color value)
{
    if (value == transparentColor_)
        return;
    transparentColor_ = value;
    if (transparentMode_)
        InvalidateControl();
}

void TransitionControl::Execute()
{
    if (animating_ || !picture_.HasGraphic())
        return;
    animating_ = true;
    ++transition_;
    QPointer<TransitionControl> alive(this);
    try {
        PrepareTransition();
        // A handler of the start frame may have stopped it already.
        if (animating_ && !Manual())
            Animate();
    } catch (...) {
        if (alive)
            AbandonTransition();
        throw;
    }
}

void TransitionControl::Stop()
{
    if (!animating_ || IsStopping())
        return;
    stopping_.store(true, std::memory_order_relaxed);
    if (frameDepth_ > 0) {
        // Called from a handler inside a frame: the frame still uses the work
        // bitmaps, and a thread engine is waiting for this very step. The
        // transition ends as soon as the frame is done.
        stopPending_ = true;
        if (thread_)
            thread_->requestInterruption();
        return;
    }
    struct StoppingScope
    {
        std::atomic<bool>& stopping;
        ~StoppingScope() { stopping.store(false, std::memory_order_relaxed); }
    } stoppingScope{stopping_};
    if (thread_) {
        AnimationThread* thread = thread_;
        thread->requestInterruption();
        WaitForThread(*thread);
        ReleaseEndedThreads();
    } else {
        TransitionEnded();
    }
}

void TransitionControl::ClearImage()
{
    // While painting, the screen bitmap is in use by the paint.
    if (animating_ || screen_.IsEmpty() || painting_)
        return;
    ComposeBufferBehind();
    screen_ = Bitmap();
    InvalidateControl();
}

void TransitionControl::SetProgress(int value)
{
    value = std::clamp(value, 0, 100);
    if (!animating_ || value == progress_)
        return;
    // A frame of lower progress may uncover area that the style itself does
    // not invalidate.
    if (value < progress_ && !painting_)
        InvalidatePictureRect(screen_.Bounds());
    progress_ = std::uint8_t(value);

    FrameEvents events;
    FrameState state{.screen = screen_,
                     .oldFrame = *oldFrame_,
                     .picture = *pictureBitmap_,
                     .progress = progress_,
                     .step = step_,
                     .style = style_,
                     .pictureRect = Rect::FromSize(picture_.Width(), picture_.Height()),
                     .painting = painting_,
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
        ++frameDepth_;
        struct DepthScope
        {
            int& depth;
            ~DepthScope() { --depth; }
        } depthScope{frameDepth_};
        ComposeFrame(state, *this);
        takeProgress();
        if (OnProgress && !destroying_)
            OnProgress(this);
    }
    if (stopPending_ && frameDepth_ == 0 && !thread_) {
        // A Stop asked for inside the frame ends the transition now; with a
        // thread engine the thread's end handler does it.
        stopPending_ = false;
        TransitionEnded();
        stopping_.store(false, std::memory_order_relaxed);
    }
}

void TransitionControl::PictureChanged()
{
    if (destroying_)
        return;
    if (picture_.HasGraphic() && autoSize_)
        SizeToPicture();
    if (OnChange)
        OnChange(this);
}

void TransitionControl::BgPictureChanged()
{
    if (bgMode_ != BackgroundMode::None)
        InvalidateControl();
}

void TransitionControl::paintEvent(QPaintEvent* event)
{
    // Painting never nests and never leaves the GUI thread.
    if (painting_ || QThread::currentThread() != thread())
        return;
    FlagScope painting(painting_);
    pendingUpdate_ -= event->region();
    Paint(event->region());
}

void TransitionControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (picture_.HasGraphic())
        UpdatePictureRect();
    if (!screen_.IsEmpty())
        InvalidateControl();
}

void TransitionControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TransitionControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TransitionControl::Paint(const QRegion& area)
{
    const Rect client = ClientRect();
    const QRect clientArea(0, 0, client.Width(), client.Height());
    if (buffer_.Width() != client.Width() || buffer_.Height() != client.Height()) {
        buffer_ = Bitmap(client.Width(), client.Height());
        // The next transition starts from the whole buffer.
        bufferBehind_ = clientArea;
        ComposeBufferBehind();
    }
    if (buffer_.IsEmpty())
        return;

    const QRegion shown = area & clientArea;
    QPainter painter(this);
    if (transparentMode_) {
        ComposeBufferWithin(shown);
        const QRect bounds = shown.boundingRect();
        painter.setClipRegion(shown);
        painter.drawImage(bounds.topLeft(), WithTransparentColor(buffer_, transparentColor_, bounds));
        return;
    }
    PaintTarget target(painter);
    // Where the shown picture lies one to one, its pixels go to the target
    // as they are: the buffer there is brought up to date only when a
    // transition needs it.
    QRegion fromScreen;
    if (target.Direct() && !stretch_ && !screen_.IsEmpty())
        fromScreen =
            shown & QRect(pictureRect_.left, pictureRect_.top, pictureRect_.Width(), pictureRect_.Height());
    const QRegion fromBuffer = shown - fromScreen;
    ComposeBufferWithin(fromBuffer);
    bufferBehind_ += fromScreen;
    target.Put(screen_, QPoint(pictureRect_.left, pictureRect_.top), fromScreen);
    target.Put(buffer_, QPoint(0, 0), fromBuffer);
}

void TransitionControl::ComposeBufferWithin(const QRegion& area)
{
    // Outside the areas painted the buffer still holds what the last paints
    // made of state that has not changed since: whatever changes it
    // invalidates.
    for (const QRect& r : area)
        ComposeBuffer(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    bufferBehind_ -= area;
}

void TransitionControl::ComposeBufferBehind()
{
    if (!bufferBehind_.isEmpty())
        ComposeBufferWithin(bufferBehind_);
}

void TransitionControl::ComposeBuffer(const Rect& r)
{
    const Region clip(r);
    // Where the shown picture lands: the parts of r outside it show the
    // colour (or the backdrop), the rest is the picture's alone.
    Rect picture{};
    if (!screen_.IsEmpty())
        picture = !stretch_      ? pictureRect_
                  : stretchFine_ ? FitRect(pictureRect_, ClientRect())
                                 : ClientRect();
    const bool backdrop = bgPicture_.HasGraphic() && bgMode_ != BackgroundMode::None;
    if (backdrop) {
        FillRect(buffer_, r, color_);
        const Bitmap& bg = bgPicture_.AsBitmap();
        switch (bgMode_) {
        case BackgroundMode::Tiled:
            // Copies edge to edge from the client's corner.
            FillPattern(buffer_, r, bg);
            break;
        case BackgroundMode::Stretched:
            StretchCopyThroughRegion(buffer_, clip, ClientRect(), bg, bg.Bounds());
            break;
        case BackgroundMode::Centered:
            DrawThroughRegion(buffer_, clip, (buffer_.Width() - bg.Width()) / 2,
                              (buffer_.Height() - bg.Height()) / 2, bg);
            break;
        case BackgroundMode::None:
            break;
        }
    } else {
        const Rect inside = r.Intersect(picture);
        if (inside.IsEmpty()) {
            FillRect(buffer_, r, color_);
        } else {
            FillRect(buffer_, Rect{r.left, r.top, r.right, inside.top}, color_);
            FillRect(buffer_, Rect{r.left, inside.bottom, r.right, r.bottom}, color_);
            FillRect(buffer_, Rect{r.left, inside.top, inside.left, inside.bottom}, color_);
            FillRect(buffer_, Rect{inside.right, inside.top, r.right, inside.bottom}, color_);
        }
    }
    if (screen_.IsEmpty())
        return;
    if (!stretch_)
        DrawThroughRegion(buffer_, clip, pictureRect_.left, pictureRect_.top, screen_);
    else
        StretchCopyThroughRegion(buffer_, clip, picture, screen_, screen_.Bounds());
}

void TransitionControl::PrepareTransition()
{
    // The old frame is taken from the buffer: first the buffer must hold
    // all that was painted, while the shown picture is still the one painted.
    ComposeBufferBehind();
    jumpedToEnd_ = false;
    screen_.Resize(picture_.Width(), picture_.Height(), color_);
    screenHistory_ = {Region(screen_.Bounds()), false};
    UpdatePictureRect();

    // What the viewer saw (background and previous picture) where the new
    // picture will appear, at the new picture's size.
    Rect source = pictureRect_;
    if (stretch_)
        source = stretchFine_ ? FitRect(pictureRect_, ClientRect()) : ClientRect();
    oldFrame_ = std::make_unique<Bitmap>(screen_.Width(), screen_.Height());
    StretchCopy(*oldFrame_, oldFrame_->Bounds(), buffer_, source);

    pictureBitmap_ = std::make_unique<Bitmap>(picture_.AsBitmap().Clone());
    SetProgress(reverse_ ? 100 : 0);
}

void TransitionControl::Animate()
{
    if (threaded_) {
        ReleaseEndedThreads();
        auto thread = std::make_unique<AnimationThread>(*this);
        thread_ = thread.get();
        threads_.push_back(std::move(thread));
        thread_->start(threadPriority_);
        return;
    }
    RunLoopEngine();
}

void TransitionControl::RunLoopEngine()
{
    // A handler may destroy the control while events are pumped; from then on
    // nothing of it may be touched.
    QPointer<TransitionControl> alive(this);
    const unsigned transition = transition_;
    struct LoopScope
    {
        QPointer<TransitionControl>& control;
        unsigned outer;
        ~LoopScope()
        {
            if (control)
                control->loopTransition_ = outer;
        }
    } loopScope{alive, loopTransition_};
    loopTransition_ = transition;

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
        if (!animating_ || transition_ != transition)
            break;
        ended = EndReached();
        if (ended)
            break;
        // Keep the application responsive until the frame's time is up.
        const auto waiting = [&] {
            return alive && t0.elapsed() <= Delay() && animating_ && transition_ == transition && !Manual() &&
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
        if (!animating_ || transition_ != transition || Manual() || IsStopping())
            break;
    }
    loopTransition_ = loopScope.outer;
    if (ended)
        TransitionEnded();
}

void TransitionControl::TransitionEnded()
{
    thread_ = nullptr;
    // Manual switched on: the transition stays under way without an engine.
    if (!IsStopping() && Manual())
        return;
    animating_ = false;
    pictureBitmap_.reset();
    oldFrame_.reset();
    if (OnComplete && !destroying_ && !IsStopping())
        OnComplete(this);
}

void TransitionControl::ThreadEnded([[maybe_unused]] AnimationThread* thread, bool reachedEnd)
{
    assert(thread == thread_ && "only the control's own engine reports its end");
    if (!reachedEnd && animating_ && !IsStopping() && !Manual() && !destroying_) {
        // Manual went on and off again before this engine took notice: the
        // transition goes on with a new engine rather than ending early.
        thread_ = nullptr;
        Animate();
        return;
    }
    TransitionEnded();
    if (stopPending_) {
        stopPending_ = false;
        stopping_.store(false, std::memory_order_relaxed);
    }
}

void TransitionControl::WaitForThread(AnimationThread& thread)
{
    // The thread may be blocked in a call that only this (GUI) thread can
    // run: keep serving those calls until it has finished.
    while (!thread.wait(QDeadlineTimer(2)))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TransitionControl::ReleaseEndedThreads()
{
    std::erase_if(threads_, [this](const std::unique_ptr<AnimationThread>& thread) {
        return thread.get() != thread_ && thread->isFinished();
    });
}

void TransitionControl::AbandonTransition()
{
    pictureBitmap_.reset();
    oldFrame_.reset();
    animating_ = false;
}

int TransitionControl::NextProgress() const
{
    if (!reverse_)
        return progress_ + step_;
    return progress_ < step_ ? 0 : progress_ - step_;
}

bool TransitionControl::EndReached() const
{
    return jumpedToEnd_ || progress_ == (reverse_ ? 0 : 100);
}

void TransitionControl::UpdatePictureRect()
{
    if (screen_.IsEmpty())
        return;
    pictureRect_ = screen_.Bounds();
    if (center_)
        pictureRect_ =
            pictureRect_.Offset((width() - screen_.Width()) / 2, (height() - screen_.Height()) / 2);
}

void TransitionControl::InvalidatePictureRect(const Rect& r)
{
    if (destroying_ || painting_)
        return;
    const Rect mapped = PictureToClient(r, pictureRect_, ClientRect(), stretch_, stretchFine_, center_);
    if (mapped.IsEmpty())
        return;
    const QRect area(mapped.left, mapped.top, mapped.Width(), mapped.Height());
    pendingUpdate_ += area;
    update(area);
}

void TransitionControl::UpdateNow()
{
    if (painting_ || pendingUpdate_.isEmpty())
        return;
    const QRegion area = pendingUpdate_;
    pendingUpdate_ = QRegion();
    repaint(area);
}

void TransitionControl::InvalidateControl()
{
    if (!painting_ && !destroying_)
        update();
}

void TransitionControl::SizeToPicture()
{
    // A control in a layout is sized by its layout.
    if (picture_.HasGraphic() && !testAttribute(Qt::WA_LaidOut))
        resize(picture_.Width(), picture_.Height());
}

void TransitionControl::LoadPicture(const QString& fileName, const LoadOptions& options)
{
    LoadTarget target;
    target.size = [this] { return PictureSize{width(), height()}; };
    // What SizeToPicture does with each picture assigned.
    target.sizeFollowsPicture = autoSize_ && !testAttribute(Qt::WA_LaidOut);
    target.color = color_;
    loader_.LoadPicture(picture_, fileName, target, options);
}

void TransitionControl::LoadPictureFile(PictureHolder& picture, const QString& fileName)
{
    loader_.LoadPictureFile(picture, fileName, color_);
}

} // namespace vantro
