// SPDX-License-Identifier: MIT
#include "view/view_navigation.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace velkora {

namespace {

/// One axis of a window `extent` pixels wide between `low` and `high`.
ViewChangeResult CheckAxis(long double low, long double high, int extent) {
    if (!std::isfinite(low) || !std::isfinite(high) || !(high > low)) return ViewChangeResult::NotDistinct;
    const long double span = high - low;
    if (!std::isfinite(static_cast<double>(span))) return ViewChangeResult::NotDistinct;
    // Neighbouring pixels must differ by several units in the last place of the larger bound, or clicks
    // and trajectories would land on the same world value.
    const long double magnitude = std::max(std::fabs(low), std::fabs(high));
    if (span / std::max(extent, 1) <= 16.0L * DBL_EPSILON * magnitude) return ViewChangeResult::NotDistinct;
    const long double scale = static_cast<long double>(std::max(extent, 1)) / span;
    if (!std::isfinite(static_cast<double>(scale))) return ViewChangeResult::NotDistinct;
    return ViewChangeResult::Changed;
}

} // namespace

ViewChangeResult CheckViewBounds(const ViewBounds& b, int clientWidth, int clientHeight) {
    const long double xmin = b.xmin, xmax = b.xmax, ymin = b.ymin, ymax = b.ymax;
    if (const auto r = CheckAxis(xmin, xmax, clientWidth); r != ViewChangeResult::Changed) return r;
    if (const auto r = CheckAxis(ymin, ymax, clientHeight); r != ViewChangeResult::Changed) return r;
    // FitView keeps the origin's pixel in 16 bits: beyond that every point would shift with the clamp.
    const long double ox = -xmin * (clientWidth / (xmax - xmin));
    const long double oy = ymax * (clientHeight / (ymax - ymin));
    if (std::fabs(ox) >= 32767.0L || std::fabs(oy) >= 32767.0L) return ViewChangeResult::Saturates;
    return ViewChangeResult::Changed;
}

ViewChangeResult ZoomBoundsAbout(const ViewTransform& t, const ViewBounds& bounds, int clientWidth,
                                 int clientHeight, int px, int py, double factor, ViewBounds& out) {
    const long double sx = t.sx;
    const long double sy = t.sy;
    const long double sx2 = sx * factor;
    const long double sy2 = sy * factor;
    if (!(sx > 0.0L) || !(sy > 0.0L) || !(sx2 > 0.0L) || !(sy2 > 0.0L) || !std::isfinite(sx2) ||
        !std::isfinite(sy2)) {
        return ViewChangeResult::NotDistinct;
    }
    // The anchor is the centre of the pointer's pixel in the bounds' own mapping onto the window, not the
    // truncated origin's: a zoom in and the zoom out at the same pixel then cancel exactly.
    const long double ax = px + 0.5L;
    const long double ay = py + 0.5L;
    const long double wx = bounds.xmin + ax / sx;
    const long double wy = bounds.ymax - ay / sy;
    ViewBounds b;
    b.xmin = static_cast<double>(wx - ax / sx2);
    b.xmax = static_cast<double>(wx + (clientWidth - ax) / sx2);
    b.ymax = static_cast<double>(wy + ay / sy2);
    b.ymin = static_cast<double>(wy - (clientHeight - ay) / sy2);
    const ViewChangeResult r = CheckViewBounds(b, clientWidth, clientHeight);
    if (r == ViewChangeResult::Changed) out = b;
    return r;
}

ViewChangeResult PanBounds(const ViewTransform& t, const ViewBounds& bounds, int dx, int dy,
                           ViewBounds& out) {
    if (!(t.sx > 0.0) || !(t.sy > 0.0)) return ViewChangeResult::NotDistinct;
    const double shiftX = dx / t.sx;
    const double shiftY = dy / t.sy;
    ViewBounds b{bounds.xmin - shiftX, bounds.xmax - shiftX, bounds.ymin + shiftY, bounds.ymax + shiftY};
    const ViewChangeResult r = CheckViewBounds(b, t.width - t.left, t.height - t.top);
    if (r == ViewChangeResult::Changed) out = b;
    return r;
}

} // namespace velkora
