// SPDX-License-Identifier: MIT
#pragma once

// The common logarithm and the two-argument arc tangent written without a branch, so that a loop over a
// column of points calling them is turned into vector code by the compiler itself. They are for a C library
// that has no vector versions of its own (the browser's): there each call is one scalar call per point.
//
// Each is the classic reduction and minimax polynomial of the freely distributed 1993 maths library that
// most C libraries still carry for these two, with every branch of its argument reduction turned into a
// selection: the same operations in the same order wherever the branch would have gone, so the results
// keep its accuracy: the logarithm within one unit in the last place, the arc tangent of a quotient within
// two. Every one is inlined however large, because a call left in a loop keeps the loop from becoming
// vector code.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velkora::lane_maths {

namespace detail {

inline constexpr double Ivln10Hi = 4.34294481878168880939e-01;
inline constexpr double Ivln10Lo = 2.50829467116452752298e-11;
inline constexpr double Log10Of2Hi = 3.01029995663611771306e-01;
inline constexpr double Log10Of2Lo = 3.69423907715893078616e-13;
inline constexpr double Lg1 = 6.666666666666735130e-01;
inline constexpr double Lg2 = 3.999999999940941908e-01;
inline constexpr double Lg3 = 2.857142874366239149e-01;
inline constexpr double Lg4 = 2.222219843214978396e-01;
inline constexpr double Lg5 = 1.818357216161805012e-01;
inline constexpr double Lg6 = 1.531383769920937332e-01;
inline constexpr double Lg7 = 1.479819860511658591e-01;

/// x = 2^k (1 + f) with 1 + f in [sqrt(2)/2, sqrt(2)), for a positive finite x (a subnormal is scaled up
/// by 2^54 first); k comes back as a double, built from the exponent's bits rather than converted from an
/// integer, which a vector of doubles has no instruction for on every target.
struct Reduced {
    double f;
    double k;
};

[[gnu::always_inline]] inline Reduced Reduce(double x) {
    const bool subnormal = x < 0x1p-1022;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(subnormal ? x * 0x1p54 : x);
    // The high word's mantissa offset so that the exponent carries exactly where the mantissa passes
    // sqrt(2).
    const std::uint64_t high = (bits >> 32) + (0x3ff00000 - 0x3fe6a09e);
    const std::uint64_t exponent = high >> 20;
    const std::uint64_t mantissa = ((high & 0x000fffff) + 0x3fe6a09e) << 32 | (bits & 0xffffffff);
    const double k =
        std::bit_cast<double>(0x4330000000000000 | exponent) - (0x1p52 + 0x3ff) - (subnormal ? 54.0 : 0.0);
    return {std::bit_cast<double>(mantissa) - 1.0, k};
}

/// The results for what Reduce does not take: zero, infinity, a negative number and NaN.
[[gnu::always_inline]] inline double Outside(double x, double inside) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double edge = x == 0.0 ? -inf : (x == inf ? inf : std::numeric_limits<double>::quiet_NaN());
    return x > 0.0 && x < inf ? inside : edge;
}

/// s = f / (2 + f) and the remainder R of log(1 + f) = f - hfsq + s (hfsq + R).
[[gnu::always_inline]] inline double Remainder(double s) {
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    return t2 + t1;
}

inline constexpr double AtanHi[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                     9.82793723247329054082e-01, 1.57079632679489655800e+00};
inline constexpr double AtanLo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                     1.39033110312309984516e-17, 6.12323399573676603587e-17};
inline constexpr double AT[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};
inline constexpr double PiHi = 3.1415926535897931160e+00;
inline constexpr double PiLo = 1.2246467991473531772e-16;

/// atan(z) for z >= 0 (or NaN). z is reduced into [-7/16, 7/16] by one of five forms chosen by its size;
/// the middle three are t = (a z - b) / (c + d z), whose coefficients are selected rather than the
/// division branched on, and their 1s and 0s leave each form's operations exact as written.
[[gnu::always_inline]] inline double Atan(double z) {
    const bool small = z < 0.4375;
    const bool half = z < 0.6875;
    const bool one = z < 1.1875;
    const bool threeHalves = z < 2.4375;
    // 0: (2z - 1) / (2 + z); 1: (z - 1) / (1 + z); 2: (z - 1.5) / (1 + 1.5z); beyond: -1 / z.
    const double a = half ? 2.0 : 1.0;
    const double b = half ? 1.0 : (one ? 1.0 : 1.5);
    const double c = half ? 2.0 : 1.0;
    const double d = half ? 1.0 : (one ? 1.0 : 1.5);
    const double num = small ? z : (threeHalves ? a * z - b : -1.0);
    const double den = small ? 1.0 : (threeHalves ? c + d * z : z);
    const double hi = half ? AtanHi[0] : (one ? AtanHi[1] : (threeHalves ? AtanHi[2] : AtanHi[3]));
    const double lo = half ? AtanLo[0] : (one ? AtanLo[1] : (threeHalves ? AtanLo[2] : AtanLo[3]));
    const double t = num / den;
    const double x2 = t * t;
    const double w = x2 * x2;
    const double s1 = x2 * (AT[0] + w * (AT[2] + w * (AT[4] + w * (AT[6] + w * (AT[8] + w * AT[10])))));
    const double s2 = w * (AT[1] + w * (AT[3] + w * (AT[5] + w * (AT[7] + w * AT[9]))));
    const double reduced = t - t * (s1 + s2);
    const double shifted = hi - ((t * (s1 + s2) - lo) - t);
    return small ? reduced : shifted;
}

} // namespace detail

/// The common logarithm: log(1 + f) split into a high part with a short mantissa and the rest, so that
/// the products with 1 / ln 10 and the exponent's log10(2) lose nothing before the last addition.
[[gnu::always_inline]] inline double Log10(double x) {
    using namespace detail;
    const Reduced r = Reduce(x);
    const double f = r.f;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double R = Remainder(s);
    const double hi = std::bit_cast<double>(std::bit_cast<std::uint64_t>(f - hfsq) & 0xffffffff00000000);
    const double lo = f - hi - hfsq + s * (hfsq + R);
    const double valHi = hi * Ivln10Hi;
    const double y = r.k * Log10Of2Hi;
    double valLo = r.k * Log10Of2Lo + (lo + hi) * Ivln10Lo + lo * Ivln10Hi;
    const double w = y + valHi;
    valLo += (y - w) + valHi;
    return Outside(x, valLo + w);
}

/// The angle of (x, y) in [-pi, pi], within two units in the last place, for x not zero. On the vertical
/// axis (x = +-0) it gives +-pi/2 by the sign of y and 0 at the origin, without the signed zeros' rules:
/// the flow kernels set their own values there.
[[gnu::always_inline]] inline double Atan2(double y, double x) {
    using namespace detail;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    // |y / x|, with the two cases it leaves undefined (but not a NaN's): 0 / 0, the origin, and inf / inf.
    const double ratio = ay / ax;
    const double z = ay == 0.0 && ax >= 0.0 ? 0.0 : (ay == inf && ax == inf ? 1.0 : ratio);
    const double a = Atan(z);
    const double leftward = x < 0.0 ? PiHi - (a - PiLo) : a;
    return std::signbit(y) ? -leftward : leftward;
}

} // namespace velkora::lane_maths
