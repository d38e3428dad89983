// SPDX-License-Identifier: MIT
#pragma once

// The maths functions the batched kernels call inside their loops, chosen so that those loops run as fast
// as the C library allows. With glibc they are the library's own, declared with their vector versions
// (libmvec), used only where the functions need not set errno: include this in files compiled with
// -fno-math-errno (see CMakeLists.txt). Another C library (the browser's) has none; there log10 and atan2
// are the branch-free ones of lane_maths.h, which the compiler vectorises itself and which run faster than
// the library's scalar calls, while log stays the library's, whose table-driven scalar form is faster in
// the browser than the vectorised classic one (measured side by side in headless Chromium).
#include <cmath>

#if defined(__GLIBC__)
extern "C" {
double atan2(double, double) noexcept __attribute__((simd("notinbranch")));
double sin(double) noexcept __attribute__((simd("notinbranch")));
double cos(double) noexcept __attribute__((simd("notinbranch")));
double log(double) noexcept __attribute__((simd("notinbranch")));
double log10(double) noexcept __attribute__((simd("notinbranch")));
}
#else
#include "visual/lane_maths.h"
#endif

namespace velkora::field_maths {

/// \brief Whether the maths functions below have vector versions (glibc's), so that a loop calling them
/// runs at the width of the vector registers.
#if defined(__GLIBC__)
inline constexpr bool HasVectorMaths = true;
#else
inline constexpr bool HasVectorMaths = false;
#endif

inline double Log(double x) {
    return ::log(x);
}

#if defined(__GLIBC__)
inline double Log10(double x) {
    return ::log10(x);
}
inline double Atan2(double y, double x) {
    return ::atan2(y, x);
}
#else
using lane_maths::Atan2;
using lane_maths::Log10;
#endif

} // namespace velkora::field_maths
