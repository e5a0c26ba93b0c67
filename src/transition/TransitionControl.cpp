#include "transition/TransitionControl.h"

#include "transition/PaintTarget.h"

#include "picture/ControlDrawing.h"
#include "raster/RasterOps.h"
#include "transition/QtRegion.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/QtColor.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScopedValueRollback>

#include <algorithm>

namespace vantro {

namespace {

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
    run_.Close();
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
    if (picture_.HasGraphic())
        run_.Execute([this] { return PrepareTransition(); });
}

void TransitionControl::ClearImage()
{
    // While painting, the screen bitmap is in use by the paint.
    if (run_.Animating() || screen_.IsEmpty() || painting_)
        return;
    ComposeBufferBehind();
    screen_ = Bitmap();
    InvalidateControl();
}

void TransitionControl::PictureChanged()
{
    if (run_.Closing())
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
    // Painting never nests.
    if (painting_)
        return;
    const QScopedValueRollback painting(painting_, true);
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
    const QPoint corner(pictureRect_.left, pictureRect_.top);
    // A frame the screen does not hold yet is made on its way to the target:
    // its pixels are written once, not twice. Any other target took its
    // pixels from the buffer, which has the frame written where it needs it.
    const PixelFrame* pending = run_.PendingFrame();
    if (pending != nullptr && target.Direct())
        target.PutPixelFrame(*pending, corner, fromScreen);
    else
        target.Put(screen_, corner, fromScreen);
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
    if (screen_.IsEmpty() || r.Intersect(picture).IsEmpty())
        return;
    run_.WritePendingFrame();
    if (!stretch_)
        DrawThroughRegion(buffer_, clip, pictureRect_.left, pictureRect_.top, screen_);
    else
        StretchCopyThroughRegion(buffer_, clip, picture, screen_, screen_.Bounds());
}

TransitionStart TransitionControl::PrepareTransition()
{
    // The old frame is taken from the buffer: first the buffer must hold
    // all that was painted, while the shown picture is still the one painted.
    ComposeBufferBehind();
    screen_.Resize(picture_.Width(), picture_.Height(), color_);
    UpdatePictureRect();

    // What the viewer saw (background and previous picture) where the new
    // picture will appear, at the new picture's size.
    Rect source = pictureRect_;
    if (stretch_)
        source = stretchFine_ ? FitRect(pictureRect_, ClientRect()) : ClientRect();
    Bitmap oldFrame(screen_.Width(), screen_.Height());
    StretchCopy(oldFrame, oldFrame.Bounds(), buffer_, source);
    return {screen_, std::move(oldFrame), picture_.SharedBitmap()};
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
    if (run_.Closing() || painting_)
        return;
    const Rect mapped = PictureToClient(r, pictureRect_, ClientRect(), stretch_, stretchFine_, center_);
    if (!mapped.IsEmpty())
        InvalidateClientArea(QRect(mapped.left, mapped.top, mapped.Width(), mapped.Height()));
}

void TransitionControl::InvalidatePictureRegion(const Region& r)
{
    // A stretched picture's pixels do not lie one to one on the client.
    if (stretch_) {
        InvalidatePictureRect(r.Bounds());
        return;
    }
    if (run_.Closing() || painting_)
        return;
    // Enough rectangles for the strips or the ring a reveal uncovers in one
    // frame.
    constexpr int kMostRects = 256;
    // Uncentred, the picture lies at the client's corner.
    const QRect picture(pictureRect_.left, pictureRect_.top, pictureRect_.Width(), pictureRect_.Height());
    const QRegion area = ToQRegion(r, kMostRects).translated(picture.topLeft()) & picture;
    if (!area.isEmpty())
        InvalidateClientArea(area);
}

void TransitionControl::InvalidateClientArea(const QRegion& area)
{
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
    if (!painting_ && !run_.Closing())
        update();
}

FrameEvents TransitionControl::BoundFrameEvents()
{
    FrameEvents events;
    if (OnBeforeNewFrame)
        events.beforeNewFrame = [this](Bitmap& picture, Bitmap& screen) {
            OnBeforeNewFrame(this, picture, screen);
        };
    if (OnCustomDraw)
        events.customDraw = [this](Bitmap& picture, Bitmap& screen, std::optional<Region>& clip) {
            OnCustomDraw(this, picture, screen, clip);
        };
    if (OnAfterNewFrame)
        events.afterNewFrame = [this](Bitmap& picture, Bitmap& screen) {
            OnAfterNewFrame(this, picture, screen);
        };
    return events;
}

void TransitionControl::Progressed()
{
    if (OnProgress)
        OnProgress(this);
}

void TransitionControl::Completed()
{
    if (OnComplete)
        OnComplete(this);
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
