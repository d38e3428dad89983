// SPDX-License-Identifier: MIT
#pragma once

// Logarithms and angles formed in single precision, for estimates of the fields whose error is bounded:
// four lanes to a 128-bit vector instead of two, and short polynomials. A colour map paints a cell from
// its estimate only where every value within the bound has the same palette entry, and evaluates the
// others exactly, so no pixel depends on these. Each is written without a branch, so a column's loop
// becomes vector code, and inlined however large.
//
// The bounds below hold with room to spare: each error is a sum of the inputs' rounding to single
// precision, the polynomial's own error and the rounding of its few operations, and the tests measure a
// quarter of the bound or less over inputs of every size and direction.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velkora::estimate_maths {

/// \brief Bound of |Angle(x, y) - atan2(y, x)|, in radians.
inline constexpr double AngleError = 4e-6;
/// \brief Bound of |Log(x) - log(x)|.
inline constexpr double LogError = 1e-6;

namespace detail {

// atan(t) = t P(t^2) on [0, 1], within 4e-8 (a weighted least-squares fit).
inline constexpr float A0 = 0.9999993356182283f;
inline constexpr float A1 = -0.333298608426353f;
inline constexpr float A2 = 0.19946565767762583f;
inline constexpr float A3 = -0.13908628497548675f;
inline constexpr float A4 = 0.09642191852767185f;
inline constexpr float A5 = -0.05591222492513265f;
inline constexpr float A6 = 0.02186287321536294f;
inline constexpr float A7 = -0.0040545407787609955f;
// log((1 + s) / (1 - s)) = s Q(s^2) for |s| <= (sqrt 2 - 1) / (sqrt 2 + 1), within 3e-8.
inline constexpr float L0 = 2.000000837052676f;
inline constexpr float L1 = 0.6664407776540137f;
inline constexpr float L2 = 0.4151771571486995f;
inline constexpr float HalfPiF = 1.57079632679489661923f;
inline constexpr float PiF = 3.14159265358979323846f;
inline constexpr double Ln2 = 0.69314718055994530942;

} // namespace detail

/// \brief The angle of (x, y) in [-pi, pi], within AngleError of atan2(y, x), where the larger of |x| and
/// |y| lies in [1e-30, 1e30]; NaN elsewhere, where single precision would lose the quotient. The signs are
/// atan2's: -pi for y = -0 and x < 0; an x too small for single precision counts as +0. Finite x and y
/// must lie within single precision's range (about 3.4e38), whose conversion is undefined beyond it.
[[gnu::always_inline]] inline double Angle(double x, double y) {
    using namespace detail;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float ax = std::fabs(fx);
    const float ay = std::fabs(fy);
    const bool steep = ay > ax;
    const float larger = steep ? ay : ax;
    const float smaller = steep ? ax : ay;
    const float t = smaller / larger;
    const float s = t * t;
    const float p = t * (A0 + s * (A1 + s * (A2 + s * (A3 + s * (A4 + s * (A5 + s * (A6 + s * A7)))))));
    const float octant = steep ? HalfPiF - p : p;
    const float half = fx < 0.0f ? PiF - octant : octant;
    const float angle = std::signbit(fy) ? -half : half;
    const bool valid = larger >= 1e-30f && larger <= 1e30f;
    return valid ? static_cast<double>(angle) : std::numeric_limits<double>::quiet_NaN();
}

/// \brief The natural logarithm, within LogError of log(x), for x in [1e-30, 1e36]; NaN elsewhere. All but
/// the exponent's share is formed in single precision: x is rounded to it, written as 2^k m with m in
/// [sqrt(1/2), sqrt(2)) from its bits, and log m taken as 2 atanh((m - 1) / (m + 1)).
[[gnu::always_inline]] inline double Log(double x) {
    using namespace detail;
    const bool valid = x >= 1e-30 && x <= 1e36;
    // Out of range, a number that single precision holds stands in, so the conversion is defined.
    const float fx = static_cast<float>(valid ? x : 1.0);
    // The exponent carries exactly where the mantissa passes sqrt(2).
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(fx) + (0x3f800000u - 0x3f3504f3u);
    const auto k = static_cast<std::int32_t>(bits >> 23) - 0x7f;
    const float m = std::bit_cast<float>((bits & 0x007fffffu) + 0x3f3504f3u);
    const float f = m - 1.0f;
    const float s = f / (2.0f + f);
    const float z = s * s;
    const float p = s * (L0 + z * (L1 + z * L2));
    const double value = static_cast<double>(k) * Ln2 + static_cast<double>(p);
    return valid ? value : std::numeric_limits<double>::quiet_NaN();
}

} // namespace velkora::estimate_maths
