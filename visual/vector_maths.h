// SPDX-License-Identifier: MIT
#pragma once

// The maths functions the batched kernels call inside their loops, in a form the compiler can turn into
// vector code.
//
// With glibc they are glibc's own, declared with their vector versions (libmvec), used only where the
// functions need not set errno: include this in files compiled with -fno-math-errno (see CMakeLists.txt).
// The wrappers below are inline and call the declared functions, so the loops see exactly those calls.
//
// WebAssembly's C library has no vector versions: each call would be a scalar call that stops the loop
// from being vectorised. There the logarithms and the arc tangent are written out below as straight-line
// arithmetic and bit operations without branches, which the compiler vectorises with the rest of the
// loop. They follow the classic argument reductions and polynomials of the freely distributable
// fdlibm routines, so each result is within a unit or so in the last place of the true value, as the
// vector library's are.
#include <cmath>
#include <cstdint>

#if defined(__GLIBC__)
extern "C" {
double atan2(double, double) noexcept __attribute__((simd("notinbranch")));
double sin(double) noexcept __attribute__((simd("notinbranch")));
double cos(double) noexcept __attribute__((simd("notinbranch")));
double log(double) noexcept __attribute__((simd("notinbranch")));
double log10(double) noexcept __attribute__((simd("notinbranch")));
}
#endif

// WebAssembly's cost model judges the loops with two divisions per point not worth vectorising, but two
// lanes per division are faster in the browsers' code; such loops say so with VELKORA_VECTORISE_LOOP. A
// helper a vectorised loop calls is marked VELKORA_LOOP_INLINE, since a loop with a call stays scalar.
// Elsewhere both are empty and the native code is what it was without them.
#if defined(__wasm_simd128__)
#define VELKORA_VECTORISE_LOOP _Pragma("clang loop vectorize(enable)")
#define VELKORA_LOOP_INLINE [[gnu::always_inline]]
#else
#define VELKORA_VECTORISE_LOOP
#define VELKORA_LOOP_INLINE
#endif

#if defined(__wasm_simd128__)

namespace velkora::loop_maths {

[[gnu::always_inline]] inline std::uint64_t Bits(double x) {
    return __builtin_bit_cast(std::uint64_t, x);
}
[[gnu::always_inline]] inline double FromBits(std::uint64_t u) {
    return __builtin_bit_cast(double, u);
}

/// The pieces of a logarithm: x = 2^k (1 + f) with 1 + f in [sqrt(2)/2, sqrt(2)), and the odd series
/// s (hfsq + r) of log(1 + f) - f + hfsq, where s = f / (2 + f) and hfsq = f^2 / 2. For finite x > 0.
struct LogParts {
    double k;
    double f;
    double hfsq;
    double tail;
};

[[gnu::always_inline]] inline LogParts SplitLog(double x) {
    constexpr double Lg1 = 6.666666666666735130e-01;
    constexpr double Lg2 = 3.999999999940941908e-01;
    constexpr double Lg3 = 2.857142874366239149e-01;
    constexpr double Lg4 = 2.222219843214978396e-01;
    constexpr double Lg5 = 1.818357216161805012e-01;
    constexpr double Lg6 = 1.531383769920937332e-01;
    constexpr double Lg7 = 1.479819860511658591e-01;
    // Subnormals are scaled into the normal range first.
    const bool tiny = x < 0x1p-1022;
    const double scaled = tiny ? x * 0x1p54 : x;
    const double shift = tiny ? 54.0 : 0.0;
    // Moving the mantissa's cut from 1 to sqrt(2)/2 carries into the exponent field when it is crossed.
    const std::uint64_t u = Bits(scaled) + (std::uint64_t{0x3ff00000 - 0x3fe6a09e} << 32);
    // The exponent field as a double without an integer conversion: its bits under 2^52's.
    const double field = FromBits((u >> 52) | 0x4330000000000000) - 0x1p52;
    const double k = (field - 1023.0) - shift;
    const double m = FromBits((u & 0x000fffffffffffff) + (std::uint64_t{0x3fe6a09e} << 32));
    const double f = m - 1.0;
    const double hfsq = 0.5 * f * f;
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
    const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
    return {k, f, hfsq, s * (hfsq + (t2 + t1))};
}

/// The value of a logarithm at x = 0, infinity, a negative number or NaN, selected where x is one.
[[gnu::always_inline]] inline double LogSpecial(double x, double value) {
    constexpr double inf = __builtin_inf();
    const double special = x == 0.0 ? -inf : (x > 0.0 ? x : __builtin_nan(""));
    return (x > 0.0 && x < inf) ? value : special;
}

[[gnu::always_inline]] inline double Log(double x) {
    constexpr double Ln2Hi = 6.93147180369123816490e-01;
    constexpr double Ln2Lo = 1.90821492927058770002e-10;
    const LogParts p = SplitLog(x);
    const double value = p.tail + p.k * Ln2Lo - p.hfsq + p.f + p.k * Ln2Hi;
    return LogSpecial(x, value);
}

[[gnu::always_inline]] inline double Log10(double x) {
    constexpr double InvLn10Hi = 4.34294481878168880939e-01;
    constexpr double InvLn10Lo = 2.50829467116452752298e-11;
    constexpr double Log10Of2Hi = 3.01029995663611771306e-01;
    constexpr double Log10Of2Lo = 3.69423907715893078616e-13;
    const LogParts p = SplitLog(x);
    // log(1 + f) as hi + lo with hi's low 32 bits clear, so that hi times the high part of 1 / ln 10 is
    // exact.
    const double hi = FromBits(Bits(p.f - p.hfsq) & 0xffffffff00000000);
    const double lo = p.f - hi - p.hfsq + p.tail;
    const double valueHi = hi * InvLn10Hi;
    const double y = p.k * Log10Of2Hi;
    double valueLo = p.k * Log10Of2Lo + (lo + hi) * InvLn10Lo + lo * InvLn10Hi;
    const double sum = y + valueHi;
    valueLo += (y - sum) + valueHi;
    return LogSpecial(x, valueLo + sum);
}

/// atan(t) for t >= 0 or NaN: t is reduced to a small argument about 0, 1/2, 1, 3/2 or infinity.
[[gnu::always_inline]] inline double AtanOfNonNegative(double t) {
    constexpr double aT0 = 3.33333333333329318027e-01;
    constexpr double aT1 = -1.99999999998764832476e-01;
    constexpr double aT2 = 1.42857142725034663711e-01;
    constexpr double aT3 = -1.11111104054623557880e-01;
    constexpr double aT4 = 9.09088713343650656196e-02;
    constexpr double aT5 = -7.69187620504482999495e-02;
    constexpr double aT6 = 6.66107313738753120669e-02;
    constexpr double aT7 = -5.83357013379057348645e-02;
    constexpr double aT8 = 4.97687799461593236017e-02;
    constexpr double aT9 = -3.65315727442169155270e-02;
    constexpr double aT10 = 1.62858201153657823623e-02;
    const bool small = t < 0.4375;
    const bool half = t < 0.6875;
    const bool one = t < 1.1875;
    const bool threeHalves = t < 2.4375;
    // Beyond 39/16 (and for NaN) the reduction is -1 / t about atan(infinity).
    const double num = small ? t : half ? 2.0 * t - 1.0 : one ? t - 1.0 : threeHalves ? t - 1.5 : -1.0;
    const double den = small ? 1.0 : half ? 2.0 + t : one ? t + 1.0 : threeHalves ? 1.0 + 1.5 * t : t;
    const double x = num / den;
    const double hi = half          ? 4.63647609000806093515e-01
                      : one         ? 7.85398163397448278999e-01
                      : threeHalves ? 9.82793723247329054082e-01
                                    : 1.57079632679489655800e+00;
    const double lo = half          ? 2.26987774529616870924e-17
                      : one         ? 3.06161699786838301793e-17
                      : threeHalves ? 1.39033110312309984516e-17
                                    : 6.12323399573676603587e-17;
    const double z = x * x;
    const double w = z * z;
    const double s1 = z * (aT0 + w * (aT2 + w * (aT4 + w * (aT6 + w * (aT8 + w * aT10)))));
    const double s2 = w * (aT1 + w * (aT3 + w * (aT5 + w * (aT7 + w * aT9))));
    const double reduced = hi - ((x * (s1 + s2) - lo) - x);
    return small ? x - x * (s1 + s2) : reduced;
}

[[gnu::always_inline]] inline double Atan2(double y, double x) {
    constexpr double Pi = 3.1415926535897931160e+00;
    constexpr double PiLo = 1.2246467991473531772e-16;
    constexpr double HalfPiValue = 1.5707963267948965580e+00;
    constexpr double inf = __builtin_inf();
    const double ay = __builtin_fabs(y);
    const double ax = __builtin_fabs(x);
    // Both infinite: the ratio is taken as 1 (the diagonals); x = 0 gives a quarter turn.
    const double ratio = (ay == inf && ax == inf) ? 1.0 : ay / ax;
    const double z = AtanOfNonNegative(ratio);
    const bool negativeX = (Bits(x) >> 63) != 0;
    const bool negativeY = (Bits(y) >> 63) != 0;
    const double turned = negativeX ? Pi - (z - PiLo) : z;
    const double onAxis = negativeX ? Pi : 0.0;
    double r = ay == 0.0 ? onAxis : turned;
    r = (ax == 0.0 && ay != 0.0) ? HalfPiValue : r;
    r = (x != x || y != y) ? x + y : r;
    return negativeY ? -r : r;
}

} // namespace velkora::loop_maths

// The names the loops call. Natively they are the C library's own names, which have the vector versions,
// so the native code is exactly what the plain calls give (a wrapper function would change how the
// compiler lays the loops out).
#define VELKORA_LOOP_LOG ::velkora::loop_maths::Log
#define VELKORA_LOOP_LOG10 ::velkora::loop_maths::Log10
#define VELKORA_LOOP_ATAN2 ::velkora::loop_maths::Atan2

#else

#define VELKORA_LOOP_LOG ::log
#define VELKORA_LOOP_LOG10 ::log10
#define VELKORA_LOOP_ATAN2 ::atan2

#endif
