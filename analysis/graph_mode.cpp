// SPDX-License-Identifier: MIT
#include "analysis/graph_mode.h"

#include <cmath>

#include "analysis/probe_velocity.h"
#include "analysis/rotated_text.h"
#include "model/kernels.h"
#include "view/view_transform.h"

namespace velkora {

namespace {

// Plots a flow quantity along a straight line as bars standing on it. GraphAlongLine takes the
// pixel ends to the world and has SampleGraph collect the values and their range in a first pass;
// a second pass scales the bars, so none can be drawn until all samples are known. The line's
// direction fixes the normal, which serves both the across-velocity and the bars.
constexpr int StepsAlongLine = 100;

PixelPoint ToPixel(const ViewTransform& view, double x, double y) {
    return {WorldToWindowX(view, x), WorldToWindowY(view, y)};
}

/// Tenths of a degree, formed in extended precision and truncated toward zero.
int EscapementOf(double theta) {
    // An angle of 12.79 degrees becomes 127, and -12.79 degrees becomes -127.
    const long double tenths =
        static_cast<long double>(theta) * 180.0L / static_cast<long double>(Pi) * 10.0L;
    // A line between points beyond the reals has no direction: its labels stay level.
    if (!std::isfinite(tenths)) return 0;
    return static_cast<int>(std::trunc(tenths));
}

} // namespace

GraphQuantity GraphQuantityFor(FlowLineKind flowLineKind) {
    switch (flowLineKind) {
    case FlowLineKind::Trajectories:
    case FlowLineKind::SpeedVectors:
        return GraphQuantity::Across;
    case FlowLineKind::PhiMap:
        return GraphQuantity::Potential;
    case FlowLineKind::PsiMap:
    case FlowLineKind::StreamBands:
        return GraphQuantity::StreamFunction;
    case FlowLineKind::PressureMap:
        return GraphQuantity::Pressure;
    }
    // A value outside the cases above ends here; ProbeValue then returns 0 for each sample and the
    // bars have no length.
    return GraphQuantity::None;
}

double LineDirection(double x1, double y1, double x2, double y2) {
    // Without this case a line drawn downwards would get -pi/2 and its normal would flip. It also
    // gives a line of length 0 a direction.
    if (x2 - x1 == 0.0) return HalfPi;
    return std::atan2(y2 - y1, x2 - x1);
}

double ProbeValue(const FlowModel& m, GraphQuantity quantity, double theta, double x, double y) {
    switch (quantity) {
    case GraphQuantity::Across: {
        const Velocity w = ProbeVelocityAt(m, x, y);
        // Projects the velocity on the direction a quarter turn to the left of the line. For a
        // line to the right, theta = 0, the weights are about 0 and 1, so the value is v.
        return std::cos(theta + HalfPi) * w.u + std::sin(theta + HalfPi) * w.v;
    }
    case GraphQuantity::Potential:
        return PotentialAt(m, x, y, KernelSet::Probe);
    case GraphQuantity::StreamFunction:
        return StreamFunctionAt(m, x, y, KernelSet::Probe);
    case GraphQuantity::Pressure:
        return PressureAt(m, x, y, KernelSet::Probe);
    case GraphQuantity::None:
        break;
    }
    return 0.0;
}

std::vector<GraphSample> GraphSamplePoints(double x1, double y1, double x2, double y2) {
    std::vector<GraphSample> points;
    points.reserve(StepsAlongLine + 1);
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // The 0 for a vertical line is only a placeholder: the second branch below then takes x1 and
    // never divides by m.
    const double m = dx != 0.0 ? dy / dx : 0.0;
    const double c = y2 - m * x2;
    // The count bound only matters for a line of length 0, whose step is 0; any other line reaches its
    // end within 101 points.
    if (dx != 0.0 && std::fabs(dx) > std::fabs(dy)) {
        const double xa = std::fmin(x1, x2);
        const double xb = std::fmax(x1, x2);
        const double step = (xb - xa) / StepsAlongLine;
        double x = xa;
        for (int k = 0; k <= StepsAlongLine && x <= xb; ++k) {
            points.push_back({x, m * x + c, 0.0});
            x = x + step;
        }
    } else {
        const double ya = std::fmin(y1, y2);
        const double yb = std::fmax(y1, y2);
        const double step = (yb - ya) / StepsAlongLine;
        double y = ya;
        for (int k = 0; k <= StepsAlongLine && y <= yb; ++k) {
            // This branch has |dy| >= |dx|, so a slope that is used here is at least about 1 in
            // size and the division stays tame. From (0, 0) to (1, 2), m = 2 and c = 0, so y = 1
            // gives x = 0.5.
            points.push_back({dx != 0.0 ? (y - c) / m : x1, y, 0.0});
            y = y + step;
        }
    }
    return points;
}

std::optional<GraphTable> SampleGraph(const FlowModel& m, GraphQuantity quantity, double x1, double y1,
                                      double x2, double y2) {
    if (m.table.count == 0) return std::nullopt;
    GraphTable t;
    t.theta = LineDirection(x1, y1, x2, y2);
    t.nx = std::cos(t.theta + HalfPi);
    t.ny = std::sin(t.theta + HalfPi);
    t.samples = GraphSamplePoints(x1, y1, x2, y2);
    for (GraphSample& s : t.samples) {
        s.value = ProbeValue(m, quantity, t.theta, s.x, s.y);
        // Both tests are false for a NaN, which therefore leaves the range alone.
        if (s.value < t.min) t.min = s.value;
        if (s.value > t.max) t.max = s.value;
    }
    return t;
}

double BarLength(double v, double min, double max, double hs) {
    const double range = max - min;
    if (range == 0.0) return 0.0; // every sample alike: the bars shrink onto the line
    // With min = 2, max = 6 and hs = 8, a value of 4 gives length 4 and the maximum gives 8.
    if (min > 0.0) return (v - min) * hs / range;
    if (max < 0.0) return (v - max) * hs / range;
    // With min = -1, max = 3 and hs = 8, the ends lie at -2 and 6, together hs long. A minimum of
    // exactly 0 also comes here and gives what the first formula would.
    return v * hs / range;
}

bool GraphAlongLine(const PictureContext& ctx, FlowLineKind flowLineKind, PixelPoint a, PixelPoint b) {
    const ViewTransform& view = ctx.view;
    const double x1 = WindowToWorldX(view, a.x);
    const double y1 = WindowToWorldY(view, a.y);
    const double x2 = WindowToWorldX(view, b.x);
    const double y2 = WindowToWorldY(view, b.y);
    const std::optional<GraphTable> table =
        SampleGraph(ctx.model, GraphQuantityFor(flowLineKind), x1, y1, x2, y2);
    // Leaves before the pen is selected, so the surface is untouched.
    if (!table) return false;

    Surface& s = ctx.surface;
    const ScopedPen pen(s, Pen::Solid(ctx.model.drawColors.graph, 1));
    // The bars' full range spans a seventh of the world's width.
    const double hs = (ctx.model.bounds.xmax - ctx.model.bounds.xmin) / 7.0;
    const double nx = table->nx;
    const double ny = table->ny;

    // Second pass: the values of the first are reused, the probe being a pure function of the point.
    for (const GraphSample& p : table->samples) {
        const double h = BarLength(p.value, table->min, table->max, hs);
        if (!std::isfinite(h)) continue; // no bar towards a pixel that does not exist
        const PixelPoint from = ToPixel(view, p.x, p.y);
        const PixelPoint to = ToPixel(view, p.x + h * nx, p.y + h * ny);
        s.moveTo(from.x, from.y);
        s.lineTo(to.x, to.y);
    }

    // The frame's two long sides: 0 and hs for all positive values, -hs and 0 for all negative
    // ones.
    const double h0 = BarLength(table->min, table->min, table->max, hs);
    const double h1 = BarLength(table->max, table->min, table->max, hs);
    const PixelPoint q1 = ToPixel(view, x1 + h0 * nx, y1 + h0 * ny);
    const PixelPoint q2 = ToPixel(view, x2 + h0 * nx, y2 + h0 * ny);
    const PixelPoint r2 = ToPixel(view, x2 + h1 * nx, y2 + h1 * ny);
    const PixelPoint r1 = ToPixel(view, x1 + h1 * nx, y1 + h1 * ny);
    // The first corner is repeated to close the outline.
    const PixelPoint frame[] = {q1, q2, r2, r1, q1};
    s.polyline(frame);

    // The previous alignment and background mode are kept and put back after the labels, so later
    // drawing on this surface is not affected.
    const TextAlign previousAlign = s.setTextAlign({TextHAlign::Right, TextVAlign::Bottom});
    const BackgroundMode previousMode = s.setBackgroundMode(BackgroundMode::Transparent);
    int e = EscapementOf(table->theta);
    if (x1 > x2) {
        // Drawn towards the left: the labels are turned upright and read the values the bars show
        // from that side.
        e -= 1800;
        // The second end is the left one here, so the right-aligned labels finish at the frame's
        // left side. A line straight to the left has an escapement of about 1800, which the turn
        // brings to about 0.
        DrawRotatedText(s, e, q2.x, q2.y, "%lf", -table->min);
        DrawRotatedText(s, e, r2.x, r2.y, "%lf", -table->max);
    } else if (x1 == x2) {
        DrawRotatedText(s, e, q2.x, q2.y, "%lf", table->min);
        DrawRotatedText(s, e, r2.x, r2.y, "%lf", table->max);
    } else {
        // Drawn towards the right, the first end is the left one, so the labels move to q1 and r1.
        DrawRotatedText(s, e, q1.x, q1.y, "%lf", table->min);
        DrawRotatedText(s, e, r1.x, r1.y, "%lf", table->max);
    }
    s.setBackgroundMode(previousMode);
    s.setTextAlign(previousAlign);
    return true;
}

} // namespace velkora
