// SPDX-License-Identifier: MIT
#pragma once

namespace velkora {

/// \brief pi in the 80-bit extended format, for the conversions formed in extended precision (the angle
/// box's degrees and radians).
inline constexpr long double PiExtended = 3.141592653589793238462643383279502884L;
/// \brief pi and its multiples as doubles: the kernels' normalisation, the tracer's rings, the graph's
/// angles.
inline constexpr double Pi = 3.141592653589793;
inline constexpr double TwoPi = 2.0 * Pi;
inline constexpr double HalfPi = Pi / 2.0;

} // namespace velkora
