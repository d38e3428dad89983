// SPDX-License-Identifier: MIT
#include "view/view_transform.h"

#include <cmath>

namespace velkora {

// Ties world coordinates to 16-bit window pixels. FitView must run first, as it derives the scales
// and origin pixel that the mapping functions read from the ViewTransform. World-to-window results
// pass through SaturatePixel, which tests the range before casting because an out-of-range
// floating-to-integer conversion is undefined.
std::int16_t SaturatePixel(long double v) {
    if (std::isnan(v)) return NanPixel;
    if (v >= 32767.0L) return 32767;
    if (v <= -32768.0L) return -32768;
    return static_cast<std::int16_t>(v); // conversion truncates toward zero
}

namespace {

/// Origin along one axis: centre for a symmetric pair, exact placement of the bounds otherwise.
std::int16_t AxisOrigin(bool symmetric, int extent, long double exact) {
    if (symmetric) return SaturatePixel(static_cast<long double>(extent / 2));
    return SaturatePixel(exact);
}

/// SaturatePixel(a b + c) with the product and the sum formed in extended precision, c a whole number of
/// pixels. Every point of every line picture goes through here, and extended precision is slow where it is
/// not the processor's own (the browser emulates it), so the sum is first formed in double precision. That
/// lies within a few parts in 1e16 of (|a b| + |c|) of the extended sum: where the nearest whole number is
/// further away than a far larger margin, both truncate to the same pixel; only sums within a hair of a
/// whole number, and those without a value, are formed in extended precision.
std::int16_t ExtendedAffinePixel(double a, double b, double c) {
    const double product = a * b;
    const double d = product + c;
    if (d >= 32768.0) return 32767;
    if (d <= -32769.0) return -32768;
    if (std::fabs(d - std::nearbyint(d)) > 1e-9 * (1.0 + std::fabs(product) + std::fabs(c)))
        return static_cast<std::int16_t>(d); // truncates toward zero
    return SaturatePixel(static_cast<long double>(a) * b + c);
}

} // namespace

void FitView(ViewTransform& t, ViewBounds& bounds, int clientWidth, int clientHeight, double xmin,
             double ymin, double xmax, double ymax) {
    if (xmax == xmin) xmax = xmin + 1.0;
    if (ymax == ymin) ymax = ymin + 1.0;

    t.left = 0;
    t.top = 0;
    // The scales use this saturated size: a client 40000 wide is fitted as 32767.
    t.width = SaturatePixel(clientWidth);
    t.height = SaturatePixel(clientHeight);
    const int w = t.width - t.left;
    const int h = t.height - t.top;

    bounds = ViewBounds{xmin, xmax, ymin, ymax};
    t.sx = static_cast<double>(static_cast<long double>(w) / (static_cast<long double>(xmax) - xmin));
    t.sy = static_cast<double>(static_cast<long double>(h) / (static_cast<long double>(ymax) - ymin));

    // Returning early pins the origin to the bottom edge; ymax * sy could round just below h and
    // truncate to h - 1.
    if (xmin == 0.0 && ymin == 0.0) {
        t.ox = 0;
        t.oy = t.height;
        return;
    }
    // Bounds -2 to 6 over 800 pixels give sx 100 and column 200.
    t.ox = AxisOrigin(xmin == -xmax, w, -static_cast<long double>(xmin) * t.sx);
    t.oy = AxisOrigin(ymin == -ymax, h, static_cast<long double>(ymax) * t.sy);
}

std::int16_t WorldToWindowX(const ViewTransform& t, double x) {
    return ExtendedAffinePixel(t.sx, x, t.ox);
}

std::int16_t WorldToWindowY(const ViewTransform& t, double y) {
    return ExtendedAffinePixel(-y, t.sy, t.oy);
}

double WindowToWorldX(const ViewTransform& t, int px) {
    // Needs a non-zero sx, hence a non-empty client.
    return static_cast<double>((static_cast<long double>(px) - t.ox) / t.sx);
}

double WindowToWorldY(const ViewTransform& t, int py) {
    return static_cast<double>(-((static_cast<long double>(py) - t.oy) / t.sy));
}

} // namespace velkora
