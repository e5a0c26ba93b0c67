#pragma once

#include <climits>
#include <cstdint>

namespace vantro {

// a * b / c through a 64-bit intermediate, rounded to the nearest integer,
// halves away from zero (by the sign of the true quotient, so
// MulDiv(-5, 1, 2) = MulDiv(5, 1, -2) = -3).
//
// A zero divisor, or a quotient outside the range of int, gives -1: that is
// the answer of the platform function the transition geometry was designed
// around, and the geometry only ever divides by zero for an empty picture.
constexpr int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = product < 0 ? std::uint64_t(-product) : std::uint64_t(product);
    const std::uint64_t divisor = c < 0 ? std::uint64_t(-std::int64_t(c)) : std::uint64_t(c);
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > std::uint64_t(INT_MAX))
        return -1;
    return negative ? -int(quotient) : int(quotient);
}

} // namespace vantro
