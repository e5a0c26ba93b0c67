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

void TPicture::Assign(Bitmap bitmap)
{
    // The image gets its own pixels: a wrapper over the cached bitmap would
    // dangle in any copy of it that outlives the next change.
    FImage = WrapBitmap(std::as_const(bitmap)).copy();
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
