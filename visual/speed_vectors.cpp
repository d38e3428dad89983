// SPDX-License-Identifier: MIT
#include "visual/speed_vectors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/kernels.h"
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

/// The accumulated coordinates of the grid: the columns from xmin while below xmax, the rows from ymin
/// while below the higher of the passes' row limits. Far from the origin a step can be too small to move a
/// coordinate at all: the axis then ends instead of repeating one point forever.
void GridAxis(double low, double step, double limit, std::vector<double>& out) {
    out.clear();
    if (!(step > 0.0)) return; // no grid at all, but both passes still run (and select their pens)
    for (double c = low; c < limit; c += step) {
        out.push_back(c);
        if (c + step == c) break;
    }
}

/// Every point of the grid evaluated once for both passes, column by column: the records' velocities by
/// the tracer's vector kernels, added up in table order as the tracer adds them.
void SampleGrid(const FlowModel& m, const std::vector<double>& xs, const std::vector<double>& ys,
                std::vector<Sample>& out) {
    out.assign(xs.size() * ys.size(), Sample{});
    if (out.empty()) return;
    const Velocity uniform = UniformVelocity(m.uniform);
    // sqrt(r2) <= 2 R0 exactly when r2 <= the bound: no square root per record.
    const double exclusion2 = SquaredDistanceBound(2.0 * m.cutoffRadius());
    TrajectoryScratch scratch(m.table);
    const std::size_t records = scratch.size();
    std::size_t k = 0;
    for (const double x : xs) {
        for (const double y : ys) {
            double su = 0.0;
            double sv = 0.0;
            bool near = false;
            if (records > 0) {
                scratch.evaluate(x, y);
                const double* tu = scratch.u();
                const double* tv = scratch.v();
                const double* r2 = scratch.r2();
                for (std::size_t i = 0; i < records; ++i) {
                    su += tu[i];
                    sv += tv[i];
                    near = near || r2[i] <= exclusion2;
                }
            }
            out[k++] = {{uniform.u + su, uniform.v + sv}, near};
        }
    }
}

} // namespace

PictureResult DrawSpeedVectors(PictureContext& ctx) {
    const FlowModel& m = ctx.model;
    const ViewBounds& b = m.bounds;
    const double xStep = (b.xmax - b.xmin) / Columns;
    const double yStep = (b.ymax - b.ymin) / Rows;

    // The range pass visits the rows below ymax, the drawing pass those below 1.1 ymax: both are the
    // leading rows of one accumulated sequence, so the grid is evaluated once for both.
    const double rangeLimit = b.ymax;
    // Far above the origin, 1.1 ymax lies countless rows above a small view: rows more than a view's height
    // above its top are not visited.
    const double drawLimit = std::min(RowLimitFactor * b.ymax, b.ymax + (b.ymax - b.ymin));
    std::vector<double> xs;
    std::vector<double> ys;
    GridAxis(b.xmin, xStep, b.xmax, xs);
    GridAxis(b.ymin, yStep, std::max(rangeLimit, drawLimit), ys);
    std::vector<Sample> samples;
    SampleGrid(m, xs, ys, samples);
    const std::size_t rows = ys.size();
    // Visits the grid column by column up to a row limit; the visitor returns false to stop (Escape).
    auto visitGrid = [&](double rowLimit, auto visit) {
        for (std::size_t c = 0; c < xs.size(); ++c) {
            for (std::size_t r = 0; r < rows && ys[r] < rowLimit; ++r) {
                if (!visit(xs[c], ys[r], samples[c * rows + r])) return false;
            }
        }
        return true;
    };

    double maxspeed = 0.0;
    const bool ranged = visitGrid(rangeLimit, [&](double, double, const Sample& s) {
        if (ctx.escape.escapePressed()) return false;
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
    const bool drawn = visitGrid(drawLimit, [&](double x, double y, const Sample& s) {
        if (ctx.escape.escapePressed()) return false;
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
