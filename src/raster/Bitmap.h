#pragma once

#include "raster/Color.h"
#include "raster/Rect.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantro {

// A 24-bit picture: each pixel is three bytes B, G, R; each row starts on a
// 4-byte boundary; (0, 0) is the top-left pixel. Move-only: frames are large
// and a silent copy would be a bug.
class Bitmap
{
public:
    static constexpr int kBytesPerPixel = 3;

    Bitmap() = default;
    // A black bitmap of the given size; a size of 0 (or less) in either
    // direction gives an empty bitmap.
    Bitmap(int width, int height);
    Bitmap(int width, int height, Color fill);

    Bitmap(Bitmap&&) noexcept;
    Bitmap& operator=(Bitmap&&) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    // An explicit copy, for the few places that really need one.
    Bitmap Clone() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    Rect Bounds() const { return Rect::FromSize(width_, height_); }

    // Bytes from one row to the next: a multiple of 4.
    int Pitch() const { return pitch_; }
    static int PitchFor(int width) { return (width * kBytesPerPixel + 3) & ~3; }
    // Bytes allocated after the last row, so that copies may read a pixel as
    // part of a 4- or 16-byte word: the word never leaves the allocation.
    static constexpr int kSlack = 16;

    std::uint8_t* Row(int y) { return bits_.get() + std::ptrdiff_t(y) * pitch_; }
    const std::uint8_t* Row(int y) const { return bits_.get() + std::ptrdiff_t(y) * pitch_; }
    std::uint8_t* Bits() { return bits_.get(); }
    const std::uint8_t* Bits() const { return bits_.get(); }

    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Changes the size. The part that both sizes share keeps its pixels; the
    // rest is filled with `fill`.
    void Resize(int width, int height, Color fill = kBlack);

    friend bool operator==(const Bitmap& a, const Bitmap& b);

    // Where the first row starts: on a cache line, so that the rows of the
    // usual frame widths (multiples of 64 bytes) are whole cache lines.
    static constexpr std::size_t kAlignment = 64;

private:
    struct FreeBits
    {
        std::size_t size; // as allocated, which tells its alignment
        void operator()(std::uint8_t* bits) const;
    };

    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    std::unique_ptr<std::uint8_t[], FreeBits> bits_;
};

} // namespace vantro
