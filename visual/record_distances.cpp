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

double RecordDistances::nearest(double x, double y) const {
    // The smallest squared distance that has a value; the square root of the smallest is the smallest
    // square root, so comparing it with a distance tells whether any record lies within that distance. A
    // squared distance is +0, positive, +inf or NaN, so the order of its bits as an unsigned integer is the
    // order of the values, with every NaN above +inf: an integer minimum, which runs in vector registers.
    const double* __restrict px = x_.data();
    const double* __restrict py = y_.data();
    const std::size_t n = x_.size();
    std::uint64_t smallest = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(dx * dx + dy * dy);
        smallest = bits < smallest ? bits : smallest;
    }
    if (smallest > std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()))
        return std::numeric_limits<double>::quiet_NaN();
    return std::sqrt(std::bit_cast<double>(smallest));
}

} // namespace velkora
