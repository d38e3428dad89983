// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <vector>

#include "model/kernels.h"
#include "visual/picture_velocity.h"
#include "visual/trajectory_tracer.h"

namespace velkora::test {

/// The tracer's step control written out plainly, record by record: each record in turn adds its velocity,
/// sets the regular step from the speed summed so far, and within W/80 a reduced step (or a capture); the
/// step taken is what the last record left. The tracer computes only what survives of this, with vector
/// kernels; its points must fall on the same pixels.
inline TrajectoryEnd PlainTrace(const FlowModel& m, double x, double y, TraceMode mode,
                                std::vector<WorldPoint>& path, long& steps) {
    const ViewBounds& b = m.bounds;
    const double dt = m.plot.dt;
    steps = 0;
    if (!(dt > 0.0)) return TrajectoryEnd::NoStep;
    const Velocity uniform = UniformVelocity(m.uniform);
    const double w = b.xmax - b.xmin;
    const bool sweep = mode != TraceMode::FromPoint;
    double step = dt;
    while (InsideEndBox(b, x, y)) {
        double su = 0.0;
        double sv = 0.0;
        for (const Singularity& s : m.table) {
            const double dx = x - s.x;
            const double dy = y - s.y;
            const Velocity v = PictureVelocity(s, dx, dy);
            su += v.u;
            sv += v.v;
            double d2 = dx * dx + dy * dy;
            if (d2 <= 0.0) d2 = b.xmax * b.xmax / 10000.0;
            const double dist = std::sqrt(d2);
            const double ru = uniform.u + su;
            const double rv = uniform.v + sv;
            const double hReg = w * dt / 30.0 / std::sqrt(ru * ru + rv * rv);
            step = hReg;
            if (dist <= w / 80.0) {
                double s2 = su * su + sv * sv;
                if (s2 <= 0.0) s2 = 0.0001;
                step = (dist - m.coreRadius) * 0.01 / std::sqrt(s2);
                if (step < dt / 5.0) return TrajectoryEnd::Captured;
                if (sweep && hReg < step) step = hReg;
                if (dist < w / 100.0) return TrajectoryEnd::Captured;
            }
            if (dist >= m.cutoffRadius()) step = hReg;
        }
        if (su == CentreMarker.u || sv == CentreMarker.v) return TrajectoryEnd::Centre;
        const double fu = uniform.u + su;
        const double fv = uniform.v + sv;
        if ((fu == 0.0 && fv == 0.0) || !std::isfinite(step) || !std::isfinite(fu) || !std::isfinite(fv))
            return TrajectoryEnd::Stagnation;
        x += step * fu;
        y += step * fv;
        if (std::isnan(x) || std::isnan(y)) return TrajectoryEnd::Stagnation;
        path.push_back({x, y});
        if (++steps > 10000) return TrajectoryEnd::Limit;
    }
    return TrajectoryEnd::Left;
}

} // namespace velkora::test
