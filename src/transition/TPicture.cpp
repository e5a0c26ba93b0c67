#include "transition/TPicture.h"

#include "transition/BitmapImage.h"

#include <utility>

namespace vantro {

const Bitmap& TPicture::AsBitmap() const
{
    if (!FBitmap)
        FBitmap = BitmapFromImage(FImage);
    return *FBitmap;
}

void TPicture::Assign(const QImage& image)
{
    FImage = image;
    FBitmap.reset();
    Changed();
}

const QImage& TPicture::Graphic() const
{
    // The image gets its own pixels: a wrapper over the bitmap would dangle
    // in any copy of it that outlives the next change.
    if (FImage.isNull() && FBitmap)
        FImage = WrapBitmap(*FBitmap).copy();
    return FImage;
}

void TPicture::Assign(Bitmap bitmap)
{
    FImage = QImage();
    if (bitmap.IsEmpty())
        FBitmap.reset();
    else
        FBitmap = std::move(bitmap);
    Changed();
}

void TPicture::Assign(const TPicture& source)
{
    if (&source == this)
        return;
    FImage = source.FImage;
    FBitmap.reset();
    if (source.FBitmap)
        FBitmap = source.FBitmap->Clone();
    Changed();
}

void TPicture::Clear()
{
    FImage = QImage();
    FBitmap.reset();
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}

} // namespace vantro
