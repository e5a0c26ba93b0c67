#include "transition/loading/PictureHolder.h"

#include "transition/loading/BitmapImage.h"

#include <utility>

namespace vantro {

const Bitmap& PictureHolder::AsBitmap() const
{
    return *SharedBitmap();
}

std::shared_ptr<const Bitmap> PictureHolder::SharedBitmap() const
{
    if (!bitmap_)
        bitmap_ = std::make_shared<const Bitmap>(BitmapFromImage(image_));
    return bitmap_;
}

void PictureHolder::Assign(const QImage& image)
{
    image_ = image;
    bitmap_.reset();
    Changed();
}

const QImage& PictureHolder::Graphic() const
{
    // The image gets its own pixels: a wrapper over the bitmap would dangle
    // in any copy of it that outlives the next change.
    if (image_.isNull() && bitmap_)
        image_ = WrapBitmap(*bitmap_).copy();
    return image_;
}

void PictureHolder::Assign(Bitmap bitmap)
{
    image_ = QImage();
    if (bitmap.IsEmpty())
        bitmap_.reset();
    else
        bitmap_ = std::make_shared<const Bitmap>(std::move(bitmap));
    Changed();
}

void PictureHolder::Assign(const PictureHolder& source)
{
    if (&source == this)
        return;
    image_ = source.image_;
    // Neither holder writes to its bitmap: they can share it.
    bitmap_ = source.bitmap_;
    Changed();
}

void PictureHolder::Clear()
{
    image_ = QImage();
    bitmap_.reset();
    Changed();
}

void PictureHolder::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace vantro
