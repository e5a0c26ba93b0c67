#pragma once

#include "raster/Bitmap.h"

#include <QImage>

#include <functional>
#include <memory>

namespace vantro {

// A picture held by the transition control: one graphic (any QImage format,
// or a bitmap; none at all = no graphic) with a change notification.
// The control draws through raster operations, so a bitmap copy of an image
// is made on demand and kept until the graphic changes; a bitmap is held as
// it is, and an image of it made only when one is asked for.
class PictureHolder
{
public:
    PictureHolder() = default;
    // Copying would carry the owner's notification along: use Assign.
    PictureHolder(const PictureHolder&) = delete;
    PictureHolder& operator=(const PictureHolder&) = delete;

    // Called after every change of the graphic.
    std::function<void()> OnChange;

    bool HasGraphic() const { return !image_.isNull() || HoldsBitmap(); }
    int Width() const { return HoldsBitmap() ? bitmap_->Width() : image_.width(); }
    int Height() const { return HoldsBitmap() ? bitmap_->Height() : image_.height(); }
    const QImage& Graphic() const;

    // The graphic as a bitmap (transparent parts over black); empty
    // without a graphic.
    const Bitmap& AsBitmap() const;
    // The same bitmap, shared: it outlives a change of the graphic for as
    // long as the caller holds it, so a transition reads the picture without
    // a copy of its own. The holder never writes to it; neither may the
    // caller.
    std::shared_ptr<const Bitmap> SharedBitmap() const;

    // Each of these replaces the graphic (a null image clears it) and notifies.
    void Assign(const QImage& image);
    void Assign(Bitmap bitmap);
    void Assign(const PictureHolder& source);
    void Clear();

private:
    void Changed();
    bool HoldsBitmap() const { return bitmap_ && !bitmap_->IsEmpty(); }

    mutable QImage image_;
    mutable std::shared_ptr<const Bitmap> bitmap_;
};

} // namespace vantro
