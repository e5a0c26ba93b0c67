#pragma once

#include <cstdint>
#include <stdexcept>

namespace vantro {

// A picture file that cannot be read: missing reader, broken data, or a
// picture too large to hold.
struct PictureError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The most pixels a decoded picture may have. A header can claim any size up
// to 65535 x 65535; refusing past this before anything is allocated keeps a
// hostile or broken file from taking the machine's memory. 128 megapixels
// still holds the largest photos of current cameras.
constexpr std::int64_t kMaxPicturePixels = std::int64_t(128) * 1024 * 1024;

} // namespace vantro
