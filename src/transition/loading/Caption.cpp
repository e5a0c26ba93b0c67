#include "transition/loading/Caption.h"

#include "raster/RasterOps.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/QtColor.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace vantro {

Point CaptionOrigin(const Caption& caption, PictureSize control, int textWidth, int textHeight,
                    int imageHeight)
{
    const int cw = control.width, ch = control.height;
    if (caption.position == 5) {
        int x = std::max(caption.x, 0), y = std::max(caption.y, 0);
        if (x > cw)
            x = cw - textWidth;
        if (y > ch)
            y = ch - textHeight;
        return {x, y};
    }
    const int t = textHeight + 10;
    // Start from the top of the centred picture.
    int y = (ch - imageHeight) / 2;
    switch (caption.position) {
    case 1:
        y = y + imageHeight + 10;
        break;
    case 2:
        y = y - t;
        break;
    case 4:
        y = 10;
        break;
    default:
        y = ch - t;
        break;
    }
    // The lower bound first, so that on a control too small for both the
    // caption keeps clear of the bottom edge.
    y = std::max(y, 10);
    y = std::min(y, ch - t);
    return {std::max((cw - textWidth) / 2, 0), y};
}

void DrawCaption(Bitmap& canvas, const Caption& caption, int imageHeight)
{
    if (!caption.Shown() || canvas.IsEmpty())
        return;
    QImage image = WrapBitmap(canvas);
    QPainter painter(&image);
    painter.setFont(caption.font);
    const QFontMetrics metrics = painter.fontMetrics();
    const Point at = CaptionOrigin(caption, {canvas.Width(), canvas.Height()},
                                   metrics.horizontalAdvance(caption.text), metrics.height(), imageHeight);
    painter.setPen(ToQColor(caption.color));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The origin is the top of the text cell; Qt places text by its baseline.
    painter.drawText(at.x, at.y + metrics.ascent(), caption.text);
}

std::optional<Bitmap> RenderCaption(const Bitmap& picture, PictureSize control, Color color,
                                    const Caption& caption, int imageHeight)
{
    if (!caption.Shown())
        return std::nullopt;
    Bitmap captioned(control.width, control.height, color);
    Draw(captioned, (control.width - picture.Width()) / 2, (control.height - picture.Height()) / 2, picture);
    DrawCaption(captioned, caption, imageHeight);
    return captioned;
}

} // namespace vantro
