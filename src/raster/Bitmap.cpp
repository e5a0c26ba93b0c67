#include "raster/Bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantro {

namespace {

void FillRow(std::uint8_t* row, int count, Color c)
{
    const std::uint8_t b = BlueOf(c), g = GreenOf(c), r = RedOf(c);
    for (int x = 0; x < count; ++x) {
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
    }
}

// A bitmap of a few megabytes or more lies on whole huge pages, and the
// kernel is asked to back it with them where it grants them on request. A
// turn reads its picture along steep lines, each pixel rows away from the
// last, and with small pages most of those reads first walk the page tables.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t AlignmentFor(std::size_t size)
{
    return size >= 2 * kHugePage ? kHugePage : Bitmap::kAlignment;
}

std::uint8_t* AllocateBits(std::size_t size)
{
    const std::size_t alignment = AlignmentFor(size);
    auto* bits = static_cast<std::uint8_t*>(::operator new[](size, std::align_val_t(alignment)));
#if defined(__linux__)
    // Only a hint: where it is not granted the bitmap simply has small pages.
    if (alignment == kHugePage)
        madvise(bits, size, MADV_HUGEPAGE);
#endif
    return bits;
}

} // namespace

Bitmap::Bitmap(int width, int height) : Bitmap(width, height, kBlack) {}

Bitmap::Bitmap(int width, int height, Color fill)
{
    if (width <= 0 || height <= 0)
        return;
    width_ = width;
    height_ = height;
    pitch_ = PitchFor(width);
    const std::size_t size = std::size_t(pitch_) * std::size_t(height_) + kSlack;
    bits_ = std::unique_ptr<std::uint8_t[], FreeBits>(AllocateBits(size), FreeBits{size});
    std::memset(bits_.get(), 0, size);
    if (fill != kBlack) {
        FillRow(Row(0), width_, fill);
        for (int y = 1; y < height_; ++y)
            std::memcpy(Row(y), Row(0), std::size_t(pitch_));
    }
}

void Bitmap::FreeBits::operator()(std::uint8_t* bits) const
{
    ::operator delete[](bits, std::align_val_t(AlignmentFor(size)));
}

Bitmap::Bitmap(Bitmap&& o) noexcept
    : width_(o.width_), height_(o.height_), pitch_(o.pitch_), bits_(std::move(o.bits_))
{
    o.width_ = o.height_ = o.pitch_ = 0;
}

Bitmap& Bitmap::operator=(Bitmap&& o) noexcept
{
    if (this != &o) {
        width_ = o.width_;
        height_ = o.height_;
        pitch_ = o.pitch_;
        bits_ = std::move(o.bits_);
        o.width_ = o.height_ = o.pitch_ = 0;
    }
    return *this;
}

Bitmap::~Bitmap() = default;

Bitmap Bitmap::Clone() const
{
    Bitmap copy(width_, height_);
    if (!IsEmpty())
        std::memcpy(copy.bits_.get(), bits_.get(), std::size_t(pitch_) * std::size_t(height_));
    return copy;
}

Color Bitmap::Pixel(int x, int y) const
{
    assert(Bounds().Contains(x, y) && "Bitmap::Pixel outside the bitmap");
    const std::uint8_t* p = Row(y) + 3 * x;
    return MakeColor(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, Color c)
{
    assert(Bounds().Contains(x, y) && "Bitmap::SetPixel outside the bitmap");
    std::uint8_t* p = Row(y) + 3 * x;
    p[0] = BlueOf(c);
    p[1] = GreenOf(c);
    p[2] = RedOf(c);
}

void Bitmap::Resize(int width, int height, Color fill)
{
    if (width == width_ && height == height_)
        return;
    Bitmap resized(width, height, fill);
    const int w = std::min(width, width_), h = std::min(height, height_);
    for (int y = 0; y < h; ++y)
        std::memcpy(resized.Row(y), Row(y), std::size_t(w) * kBytesPerPixel);
    *this = std::move(resized);
}

bool operator==(const Bitmap& a, const Bitmap& b)
{
    if (a.width_ != b.width_ || a.height_ != b.height_)
        return false;
    for (int y = 0; y < a.height_; ++y)
        if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.width_) * Bitmap::kBytesPerPixel) != 0)
            return false;
    return true;
}

} // namespace vantro
