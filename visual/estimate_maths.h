// SPDX-License-Identifier: MIT
#pragma once

// Logarithms and angles formed in single precision, for estimates of the fields whose error is bounded:
// four lanes to a 128-bit vector, and short polynomials. A colour map paints a cell from its estimate
// only where every value within the bound has the same palette entry, and evaluates the others exactly,
// so no pixel depends on these. They work on whole vectors, written with the compilers' vector types
// rather than left to a loop's vectoriser, which splits every conversion between the two precisions
// into one instruction per lane; and they are inlined however large.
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

/// \brief Four single-precision lanes, their bits, and two double-precision lanes: one 128-bit vector each.
using Floats = float __attribute__((vector_size(16)));
using Ints = std::int32_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));

/// \brief Four lanes in double precision, two to a vector.
struct FourDoubles {
    Doubles low;
    Doubles high;
};

/// \brief Four lanes of Floats or Ints converted to double precision.
template <typename Lanes> [[gnu::always_inline]] inline FourDoubles Widen(Lanes a) {
    return {__builtin_convertvector(__builtin_shufflevector(a, a, 0, 1), Doubles),
            __builtin_convertvector(__builtin_shufflevector(a, a, 2, 3), Doubles)};
}

/// \brief a < b ? b : a and b < a ? b : a in every lane. The browser's vectors have these as single
/// instructions; its maximum and minimum proper also order the zeros and carry NaNs, at several.
[[gnu::always_inline]] inline Floats Larger(Floats a, Floats b) {
#if defined(__wasm_simd128__)
    return __builtin_wasm_pmax_f32x4(a, b);
#else
    return a < b ? b : a;
#endif
}

[[gnu::always_inline]] inline Floats Smaller(Floats a, Floats b) {
#if defined(__wasm_simd128__)
    return __builtin_wasm_pmin_f32x4(a, b);
#else
    return b < a ? b : a;
#endif
}

[[gnu::always_inline]] inline Floats Abs(Floats a) {
    return std::bit_cast<Floats>(std::bit_cast<Ints>(a) & 0x7fffffff);
}

/// \brief The angle of (x, y) in [-pi, pi] in every lane, within AngleError of atan2(y, x) for the numbers
/// x and y were rounded from, where the larger of |x| and |y| lies in [1e-30, 1e30]: the caller sees to
/// that, as single precision loses the quotient beyond. The signs are atan2's: -pi for y = -0 and x < 0.
[[gnu::always_inline]] inline Floats Angle(Floats x, Floats y) {
    using namespace detail;
    const Floats ax = Abs(x);
    const Floats ay = Abs(y);
    const Ints steep = ay > ax;
    const Floats t = Smaller(ax, ay) / Larger(ax, ay);
    const Floats s = t * t;
    const Floats p = t * (A0 + s * (A1 + s * (A2 + s * (A3 + s * (A4 + s * (A5 + s * (A6 + s * A7)))))));
    const Floats octant = steep ? HalfPiF - p : p;
    const Floats half = x < 0.0f ? PiF - octant : octant;
    // half is never negative: y's sign bit gives the lower half-plane.
    return std::bit_cast<Floats>(std::bit_cast<Ints>(half) | (std::bit_cast<Ints>(y) & INT32_MIN));
}

/// \brief The natural logarithm in every lane, within LogError of log(x), for x in [1e-30, 1e36] (the caller
/// sees to that). x is written as 2^k m with m in [sqrt(1/2), sqrt(2)) from its bits, log m taken as
/// 2 atanh((m - 1) / (m + 1)) in single precision, and k ln 2 added in double precision.
[[gnu::always_inline]] inline FourDoubles Log(Floats x) {
    using namespace detail;
    // The exponent carries exactly where the mantissa passes sqrt(2).
    const Ints bits = std::bit_cast<Ints>(x) + (0x3f800000 - 0x3f3504f3);
    const Ints k = (bits >> 23) - 0x7f;
    const Floats m = std::bit_cast<Floats>((bits & 0x007fffff) + 0x3f3504f3);
    const Floats f = m - 1.0f;
    const Floats s = f / (2.0f + f);
    const Floats z = s * s;
    const FourDoubles p = Widen(s * (L0 + z * (L1 + z * L2)));
    const FourDoubles e = Widen(k);
    return {e.low * Ln2 + p.low, e.high * Ln2 + p.high};
}

} // namespace velkora::estimate_maths
