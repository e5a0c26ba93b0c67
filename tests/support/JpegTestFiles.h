#pragma once

// JPEG files made inside the tests, of every colour layout, and a picture
// that survives JPEG compression nearly unchanged.

#include "raster/Bitmap.h"
#include "raster/Color.h"

#include <string>

namespace vantro::test {

enum class JpegLayout { Colour, Grey, Inks, AdobeInks };

struct JpegOptions
{
    JpegLayout layout = JpegLayout::Colour;
    bool progressive = false;
    int quality = 95;
    // Progressive only: one scan per coefficient and bit plane, far more
    // scans than any real photo has.
    bool manyScans = false;
};

// The picture as a JPEG file's bytes.
std::string JpegFileBytes(const Bitmap& picture, const JpegOptions& options = {});

// Four flat quadrants: survive JPEG compression nearly unchanged.
Bitmap Quadrants(int width, int height);

// Colours decoded from a lossy file: each channel within tolerance.
bool Near(Color a, Color b, int tolerance);

} // namespace vantro::test
