#pragma once

#include "picture/PictureFit.h"
#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "raster/Rect.h"

#include <QFont>
#include <QString>

#include <optional>

// The caption drawn into a loaded picture.
namespace vantro {

struct Caption
{
    QString text;
    QFont font; // face, size, bold, italic, underline, strike-out
    Color color = kBlack;
    // 0 none; 1 below the picture; 2 above it; 4 at the top; 5 at (x, y);
    // 3 and every other value at the bottom.
    int position = 0;
    int x = 0;
    int y = 0;

    bool Shown() const { return !text.isEmpty() && position != 0; }
};

// Top-left corner of the caption's text cell (textWidth x textHeight) on a
// control of size `control` whose fitted picture is imageHeight high and
// centred vertically.
Point CaptionOrigin(const Caption& caption, PictureSize control, int textWidth, int textHeight,
                    int imageHeight);

// Draws the caption onto a control-sized canvas with a clear brush: only
// the letters are drawn, and the picture shows around them.
void DrawCaption(Bitmap& canvas, const Caption& caption, int imageHeight);

// A control-sized bitmap in `color` with the picture centred and the caption
// drawn on it; nullopt when there is no caption to draw.
std::optional<Bitmap> RenderCaption(const Bitmap& picture, PictureSize control, Color color,
                                    const Caption& caption, int imageHeight);

} // namespace vantro
