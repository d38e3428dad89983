// SPDX-License-Identifier: MIT
#include "visual/square_emission.h"

#include <array>
#include <cmath>

#include "visual/picture_velocity.h"

namespace velkora {

namespace {

// Moves the four corners of a small square through the flow in Euler steps and draws the deformed
// outline at intervals. Each round sums the records' velocities at every corner and, in the same
// pass, derives one step shared by all corners, so the square deforms only through their different
// velocities. Every record overwrites that step using the sums so far, so the order of the table
// matters. The loop ends when a corner leaves the end box or one of the checks returns its reason.
constexpr double SideDivisor = 120.0;
constexpr long OutlineLimit = 10000;
constexpr long StepLimit = 1000000;

} // namespace

TrajectoryEnd EmitSquare(PictureContext& ctx, double x, double y) {
    ScopedRasterOp rop(ctx.surface, RasterOp::CopyPen);
    const FlowModel& m = ctx.model;
    const ViewBounds& b = m.bounds;
    const double dt = m.plot.dt;
    // Written as a negation so that a NaN is turned away along with zero and negative values.
    if (!(dt > 0.0)) return TrajectoryEnd::NoStep;

    const long n = ArrowInterval(dt);
    const Velocity uniform = UniformVelocity(m.uniform);
    const double w = b.xmax - b.xmin;
    const double a = w / SideDivisor;
    const double nearZone = w / 80.0;
    const double captureZone = w / 100.0;
    const double minimumStep = dt / 5.0;
    const double centreDistance2 = b.xmax * b.xmax / 10000.0;
    const double rc = m.coreRadius;
    const double r0 = m.cutoffRadius();

    long drawCount = 0;
    long outlines = 0;
    long steps = 0;
    double step = dt; // kept as it is when the table is empty
    std::array<WorldPoint, 4> c{{{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}}};
    std::array<Velocity, 4> s{};

    auto inside = [&] {
        for (const WorldPoint& p : c)
            if (!InsideEndBox(b, p.x, p.y)) return false;
        return true;
    };
    while (inside()) {
        if (ctx.escape.escapePressed()) return TrajectoryEnd::Escape;
        // Holds the records' share alone; the uniform flow is added where the full velocity is
        // needed.
        s = {};
        for (const Singularity& rec : m.table) {
            double d2 = 0.0;
            double speed2 = 0.0;
            double s2 = 0.0;
            for (std::size_t k = 0; k < 4; ++k) {
                const double dx = c[k].x - rec.x;
                const double dy = c[k].y - rec.y;
                const Velocity v = PictureVelocity(rec, dx, dy);
                s[k].u += v.u;
                s[k].v += v.v;
                d2 += dx * dx + dy * dy;
                const double ru = uniform.u + s[k].u;
                const double rv = uniform.v + s[k].v;
                speed2 += ru * ru + rv * rv;
                s2 += s[k].u * s[k].u + s[k].v * s[k].v;
            }
            d2 /= 4.0;
            if (d2 <= 0.0) d2 = centreDistance2;
            const double dist = std::sqrt(d2);
            const double speed = std::sqrt(speed2 / 4.0);
            // At the corners' root mean square speed this step covers w * dt / 30: with w = 12 and
            // dt = 0.1, 0.04 units. A zero speed makes it infinite, which the check after the loop
            // catches if it remains.
            const double hReg = w * dt / 30.0 / speed;
            step = hReg;
            if (dist <= nearZone) {
                s2 /= 4.0;
                // The floor avoids a division by zero; its root is 0.01, so the step becomes dist
                // - rc.
                if (s2 <= 0.0) s2 = 0.0001;
                step = (dist - rc) * 0.01 / std::sqrt(s2);
                if (step < minimumStep) return TrajectoryEnd::Captured;
                // Squares are always emitted from a point, so the reduced step is never capped here.
                if (dist < captureZone) return TrajectoryEnd::Captured;
            }
            // From the cut-off radius outwards the regular step returns, but only after the
            // capture tests above have had their say.
            if (dist >= r0) step = hReg;
        }
        bool moving = false;
        bool finite = true;
        for (const Velocity& v : s) {
            if (v.u == CentreMarker.u || v.v == CentreMarker.v) return TrajectoryEnd::Centre;
            if (uniform.u + v.u != 0.0 || uniform.v + v.v != 0.0) moving = true;
            if (!std::isfinite(uniform.u + v.u) || !std::isfinite(uniform.v + v.v)) finite = false;
        }
        // A corner whose velocity overflowed or has no value cannot be carried on.
        if (!moving || !finite || !std::isfinite(step)) return TrajectoryEnd::Stagnation;

        std::array<WorldPoint, 4> next;
        for (std::size_t k = 0; k < 4; ++k) {
            next[k] = {c[k].x + step * (uniform.u + s[k].u), c[k].y + step * (uniform.v + s[k].v)};
            if (std::isnan(next[k].x) || std::isnan(next[k].y)) return TrajectoryEnd::Stagnation;
        }
        // Tested before the count is raised, so with n = 5 the outlines come at steps 6, 11 and
        // 16.
        if (drawCount == n) {
            ctx.surface.moveTo(WorldToWindowX(ctx.view, next[0].x), WorldToWindowY(ctx.view, next[0].y));
            for (std::size_t k : {1u, 2u, 3u, 0u})
                ctx.surface.lineTo(WorldToWindowX(ctx.view, next[k].x), WorldToWindowY(ctx.view, next[k].y));
            drawCount = 0;
            ++outlines;
        }
        c = next;
        ++drawCount;
        ++steps;
        // With a tiny dt an outline comes only every ArrowInterval steps, so the steps are bounded too.
        if (outlines > OutlineLimit || steps >= StepLimit) return TrajectoryEnd::Limit;
    }
    return TrajectoryEnd::Left;
}

} // namespace velkora
