#pragma once

#include "raster/Bitmap.h"

#include <QImage>

#include <functional>
#include <optional>

namespace vantro {

// A picture held by the transition control: one graphic (any QImage format,
// or a 24-bit bitmap; none at all = no graphic) with a change notification.
// The control draws through raster operations, so a 24-bit copy of an image
// is made on demand and kept until the graphic changes; a bitmap is held as
// it is, and an image of it made only when one is asked for.
class TPicture
{
public:
    TPicture() = default;
    // Copying would carry the owner's notification along: use Assign.
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // Called after every change of the graphic.
    std::function<void()> OnChange;

    bool HasGraphic() const { return !FImage.isNull() || HoldsBitmap(); }
    int Width() const { return HoldsBitmap() ? FBitmap->Width() : FImage.width(); }
    int Height() const { return HoldsBitmap() ? FBitmap->Height() : FImage.height(); }
    const QImage& Graphic() const;

    // The graphic as a 24-bit bitmap (transparent parts over black); empty
    // without a graphic.
    const Bitmap& AsBitmap() const;

    // Each of these replaces the graphic (a null image clears it) and notifies.
    void Assign(const QImage& image);
    void Assign(Bitmap bitmap);
    void Assign(const TPicture& source);
    void Clear();

private:
    void Changed();
    bool HoldsBitmap() const { return FBitmap && !FBitmap->IsEmpty(); }

    mutable QImage FImage;
    mutable std::optional<Bitmap> FBitmap;
};

} // namespace vantro
