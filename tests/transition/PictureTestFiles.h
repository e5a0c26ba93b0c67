#pragma once

// Picture files made inside the tests: JPEGs of every colour layout, GIFs
// with transparency and several frames, and broken or hostile files.

#include "raster/Bitmap.h"
#include "support/JpegTestFiles.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vantro::test {

// The picture as a JPEG file's bytes.
QByteArray JpegBytes(const Bitmap& picture, const JpegOptions& options = {});

// A GIF with a global palette (up to 4 colours); each frame is width x height
// palette indices. transparentIndex < 0: no transparency.
QByteArray GifBytes(int width, int height, const std::vector<std::uint32_t>& paletteRgb,
                    const std::vector<std::vector<int>>& frames, int transparentIndex);

// A 32-bit BMP with an alpha channel (V4 header, bit-field masks); pixels
// are 0xAARRGGBB, row by row from the top.
QByteArray BmpWithAlpha(int width, int height, const std::vector<std::uint32_t>& argb);

// A PNG whose header claims the given size and whose data then ends.
QByteArray PngHeaderClaiming(int width, int height);

// A copy of a baseline JPEG's bytes whose frame header claims another size.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height);

void WriteBytes(const QString& path, const QByteArray& bytes);

} // namespace vantro::test
