#include "visual/speed_vectors.h"

#include <algorithm>
#include <cmath>

#include "visual/picture_velocity.h"
#include "visual/trajectory_tracer.h"

namespace velkora {

namespace {

constexpr double Columns = 25.0;
constexpr double Rows = 15.0;
constexpr double LongestArrow = 1.4;
constexpr double ScaleFloor = 0.1;
constexpr double RowLimitFactor = 1.1;
constexpr double VectorArrowAngle = 0.39269908169872414; // pi/8

/// The sum of all records plus the uniform flow, and whether the point lies within 2 R0 of a record.
struct Sample {
    Velocity v;
    bool nearSingularity = false;
};

Sample SampleAt(const FlowModel& m, const Velocity& uniform, double x, double y) {
    Sample out;
    const double exclusion = 2.0 * m.cutoffRadius();
    double su = 0.0;
    double sv = 0.0;
    for (const Singularity& s : m.table) {
        const double dx = x - s.x;
        const double dy = y - s.y;
        const Velocity v = PictureVelocity(s, dx, dy);
        su += v.u;
        sv += v.v;
        if (std::sqrt(dx * dx + dy * dy) <= exclusion) out.nearSingularity = true;
    }
    out.v = {uniform.u + su, uniform.v + sv};
    return out;
}

/// Visits the grid column by column; the visitor returns false to stop (Escape).
template <typename Visit> bool VisitGrid(const ViewBounds& b, double rowLimit, Visit visit) {
    const double xStep = (b.xmax - b.xmin) / Columns;
    const double yStep = (b.ymax - b.ymin) / Rows;
    if (!(xStep > 0.0) || !(yStep > 0.0)) return true;
    // Far from the origin a step can be too small to move a coordinate at all: the pass then ends
    // instead of visiting one point forever. There, too, a row limit of 1.1 Ymax lies countless rows
    // above a small view; rows more than a view's height above its top are not visited.
    const double rowEnd = std::min(rowLimit, b.ymax + (b.ymax - b.ymin));
    for (double x = b.xmin; x < b.xmax; x += xStep) {
        for (double y = b.ymin; y < rowEnd; y += yStep) {
            if (!visit(x, y)) return false;
            if (y + yStep == y) break;
        }
        if (x + xStep == x) break;
    }
    return true;
}

} // namespace

PictureResult DrawSpeedVectors(PictureContext& ctx) {
    const FlowModel& m = ctx.model;
    const ViewBounds& b = m.bounds;
    const Velocity uniform = UniformVelocity(m.uniform);

    double maxspeed = 0.0;
    const bool ranged = VisitGrid(b, b.ymax, [&](double x, double y) {
        if (ctx.escape.escapePressed()) return false;
        const Sample s = SampleAt(m, uniform, x, y);
        const double speed = std::sqrt(s.v.u * s.v.u + s.v.v * s.v.v);
        // Near a singularity the speed is unbounded and no arrow is drawn there: it must not set the scale;
        // nor may a speed that overflowed or has no value, whose arrow is not drawn either.
        if (!s.nearSingularity && std::isfinite(speed) && !(maxspeed > speed)) maxspeed = speed;
        return true;
    });
    if (!ranged) return PictureResult::StoppedByEscape;

    // With every sampled speed 0 the formula has no value; the floor keeps the arrows at length zero.
    double scale = maxspeed > 0.0 ? LongestArrow * (b.xmax - b.xmin) / (Columns * maxspeed) : ScaleFloor;
    if (!(scale > ScaleFloor)) scale = ScaleFloor;

    ScopedPen pen(ctx.surface, Pen::Solid(m.drawColors.speedVectors, 1));
    const bool drawn = VisitGrid(b, RowLimitFactor * b.ymax, [&](double x, double y) {
        if (ctx.escape.escapePressed()) return false;
        const Sample s = SampleAt(m, uniform, x, y);
        if (s.nearSingularity) return true;
        const double hx = x + scale * s.v.u;
        const double hy = y + scale * s.v.v;
        // An arrow towards a head beyond the reals (or without a value) would only streak across the
        // picture from a saturated pixel: it is left out.
        if (!std::isfinite(hx) || !std::isfinite(hy)) return true;
        ctx.surface.moveTo(WorldToWindowX(ctx.view, x), WorldToWindowY(ctx.view, y));
        ctx.surface.lineTo(WorldToWindowX(ctx.view, hx), WorldToWindowY(ctx.view, hy));
        DrawArrowhead(ctx.surface, ctx.view, x, y, hx, hy, VectorArrowAngle);
        return true;
    });
    return drawn ? PictureResult::Completed : PictureResult::StoppedByEscape;
}

} // namespace velkora
