// SPDX-License-Identifier: MIT
// Compiled with -fno-math-errno (see CMakeLists.txt), like the other kernel loops.
#include "visual/record_distances.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velkora {

RecordDistances::RecordDistances(const SingularityTable& table) {
    for (const Singularity& s : table) {
        x_.push_back(s.x);
        y_.push_back(s.y);
    }
}

namespace {

/// The distance whose square has the bits `smallest`, NaN when no squared distance had a value.
double DistanceFromBits(std::uint64_t smallest) {
    if (smallest > std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()))
        return std::numeric_limits<double>::quiet_NaN();
    return std::sqrt(std::bit_cast<double>(smallest));
}

/// The bits of the squared distance from (x, y) to (px, py): a squared distance is +0, positive, +inf or
/// NaN, so the order of its bits as an unsigned integer is the order of the values, with every NaN above
/// +inf, and an integer minimum runs in vector registers.
inline std::uint64_t SquaredDistanceBits(double x, double y, double px, double py) {
    const double dx = x - px;
    const double dy = y - py;
    return std::bit_cast<std::uint64_t>(dx * dx + dy * dy);
}

} // namespace

std::array<double, 2> RecordDistances::nearest(double x1, double y1, double x2, double y2) const {
    // The smallest squared distance that has a value; the square root of the smallest is the smallest
    // square root, so comparing it with a distance tells whether any record lies within that distance.
    const double* __restrict px = x_.data();
    const double* __restrict py = y_.data();
    const std::size_t n = x_.size();
    std::uint64_t smallest1 = ~std::uint64_t{0};
    std::uint64_t smallest2 = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t bits1 = SquaredDistanceBits(x1, y1, px[i], py[i]);
        const std::uint64_t bits2 = SquaredDistanceBits(x2, y2, px[i], py[i]);
        smallest1 = bits1 < smallest1 ? bits1 : smallest1;
        smallest2 = bits2 < smallest2 ? bits2 : smallest2;
    }
    return {DistanceFromBits(smallest1), DistanceFromBits(smallest2)};
}

} // namespace velkora
