// SPDX-License-Identifier: MIT
#pragma once

// The maths functions the batched kernels call inside their loops, declared with their vector versions so
// the compiler can call those. The vector versions are glibc's (libmvec), used only where the functions
// need not set errno: include this in files compiled with -fno-math-errno (see CMakeLists.txt). Another C
// library has none to declare.
#include <cmath>

#if defined(__GLIBC__)
extern "C" {
double atan2(double, double) noexcept __attribute__((simd("notinbranch")));
double sin(double) noexcept __attribute__((simd("notinbranch")));
double cos(double) noexcept __attribute__((simd("notinbranch")));
double log(double) noexcept __attribute__((simd("notinbranch")));
double log10(double) noexcept __attribute__((simd("notinbranch")));
}
#endif
