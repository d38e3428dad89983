// SPDX-License-Identifier: MIT
#include "analysis/circulation.h"

#include <algorithm>
#include <cmath>

#include "analysis/probe_velocity.h"

namespace velkora {

namespace {

/// Clockwise walk: upper edge to the right, right edge down, lower edge to the left, left edge up. The end
/// tests are strict, so an end reached exactly is sampled, and each corner starts the next side again.
std::optional<double> RectangleCirculation(const FlowModel& m, const ContourBox& b, std::int32_t n,
                                           EscapePoll& escape) {
    const double width = b.x1 - b.x0;
    const double height = b.yt - b.yb;
    double gamma = 0.0;
    double x = b.x0;
    double y = b.yt;
    int side = 0;
    double s = width / n;
    while (side < 4) {
        if (escape.escapePressed()) return std::nullopt;
        const Velocity w = ProbeVelocityAt(m, x, y);
        const int walking = side;
        const double before = side == 0 || side == 2 ? x : y;
        switch (side) {
        case 0:
            gamma = gamma + s * w.u;
            x = x + s;
            if (x > b.x1) {
                x = b.x1;
                y = b.yt;
                side = 1;
                s = height / n;
            }
            break;
        case 1:
            gamma = gamma - s * w.v;
            y = y - s;
            if (y < b.yb) {
                x = b.x1;
                y = b.yb;
                side = 2;
                s = width / n;
            }
            break;
        case 2:
            gamma = gamma - w.u * s;
            x = x - s;
            if (x < b.x0) {
                x = b.x0;
                y = b.yb;
                side = 3;
                s = height / n;
            }
            break;
        default:
            gamma = gamma + s * w.v;
            y = y + s;
            if (y > b.yt) side = 4;
            break;
        }
        // A step below the coordinate's resolution would leave the walk on the spot for ever; written so
        // that a NaN counts as no progress too.
        if (side == walking && !(std::fabs((side == 0 || side == 2 ? x : y) - before) > 0.0))
            return std::nullopt;
    }
    return gamma;
}

/// Counter-clockwise walk by the parameter angle; the chord from the previous point times the velocity
/// along the tangent, which is the outward normal turned a quarter to the left.
std::optional<double> EllipseCirculation(const FlowModel& m, const ContourBox& box, std::int32_t n,
                                         EscapePoll& escape) {
    const double a = (box.x0 + box.x1) / 2.0;
    const double b = (box.yt + box.yb) / 2.0;
    const double semiA = box.x1 - a;
    const double semiB = box.yt - b;
    const double a2 = semiA * semiA;
    const double b2 = semiB * semiB;
    if (!(a2 > 0.0) || !(b2 > 0.0)) return std::nullopt; // a box a few ulps wide has no ellipse inside
    const double dTheta = TwoPi / n;
    double gamma = 0.0;
    double px = a + semiA;
    double py = b;
    double theta = 0.0;
    while (theta < TwoPi) {
        if (escape.escapePressed()) return std::nullopt;
        const double x = semiA * std::cos(theta) + a;
        const double y = semiB * std::sin(theta) + b;
        const Velocity w = ProbeVelocityAt(m, x, y);
        const double phi = std::atan2((y - b) / b2, (x - a) / a2);
        const double d = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
        gamma = gamma + (w.v * std::cos(phi) - w.u * std::sin(phi)) * d;
        px = x;
        py = y;
        theta = theta + dTheta;
    }
    return gamma;
}

} // namespace

ContourBox ContourBoxFromCorners(double xa, double ya, double xb, double yb) {
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

PixelRect ContourPixelBox(PixelPoint p, PixelPoint q) {
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

std::optional<double> ContourCirculation(const FlowModel& m, const ContourBox& box, std::int16_t contourShape,
                                         std::int32_t pointCount, EscapePoll* escape) {
    NeverEscape never;
    EscapePoll& poll = escape != nullptr ? *escape : never;
    // Written as negations so that a NaN corner is refused too; an infinite extent has no steps to walk.
    if (!(box.x1 > box.x0) || !(box.yt > box.yb)) return std::nullopt;
    if (!std::isfinite(box.x1 - box.x0) || !std::isfinite(box.yt - box.yb)) return std::nullopt;
    if (pointCount <= 0) return std::nullopt;
    switch (contourShape) {
    case RectangularContour:
        return RectangleCirculation(m, box, pointCount, poll);
    case EllipticalContour:
        return EllipseCirculation(m, box, pointCount, poll);
    default:
        return std::nullopt;
    }
}

long long ContourSampleCount(std::int16_t contourShape, std::int32_t pointCount) {
    const long long perSide = std::max<long long>(1, static_cast<long long>(pointCount) + 1);
    return contourShape == EllipticalContour ? perSide : 4 * perSide;
}

std::optional<double> ContourCirculation(const FlowModel& m, const ViewTransform& view, const PixelRect& box,
                                         std::int16_t contourShape, std::int32_t pointCount,
                                         EscapePoll* escape) {
    if (box.right == box.left || box.bottom == box.top) return std::nullopt;
    ContourBox world;
    world.x0 = WindowToWorldX(view, box.left);
    world.yt = WindowToWorldY(view, box.top);
    world.x1 = WindowToWorldX(view, box.right);
    world.yb = WindowToWorldY(view, box.bottom);
    return ContourCirculation(m, world, contourShape, pointCount, escape);
}

} // namespace velkora
