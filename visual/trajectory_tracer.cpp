#include "visual/trajectory_tracer.h"
#include "model/angles.h"

#include <cmath>

#include "visual/picture_velocity.h"

namespace velkora {

namespace {

constexpr double StartMargin = 0.99;
constexpr double EndMargin = 1.02;
constexpr double StepScale = 30.0;
constexpr double NearZoneDivisor = 80.0;
constexpr double CaptureDivisor = 100.0;
constexpr double SpeedFloor = 0.0001;
constexpr double Reduction = 0.01;
constexpr double MinimumStepDivisor = 5.0;
constexpr long StepLimit = 10000;
constexpr double RingRadiusDivisor = 50.0;
constexpr double FineRingAngle = 0.2617993877991494;    // pi/12
constexpr double CoarseRingAngle = 0.6283185307179586;  // pi/5
constexpr double TracerArrowAngle = 0.7853981633974483; // pi/4
constexpr double ArrowLengthDivisor = 150.0;

void Log(TraceLog* log, double x, double y, TrajectoryEnd end, long steps) {
    if (log) log->trajectories.push_back({{x, y}, end, steps});
}

TrajectoryEnd TraceLogged(PictureContext& ctx, double x, double y, TraceMode mode, TraceLog* log) {
    long steps = 0;
    const TrajectoryEnd end = TraceTrajectory(ctx, x, y, mode, nullptr, &steps);
    Log(log, x, y, end, steps);
    return end;
}

/// No edge of a window has more pixels than the 16-bit pixel range holds.
constexpr long MaxSweepStarts = 65536;

/// The spacing of a sweep's start points along an edge drawn at pixelsPerUnit: the plot parameter, but
/// never closer than one pixel, since a window cannot show more start points than it has pixels along the
/// edge and a tiny spacing would start an astronomical number of trajectories. A spacing of a pixel or
/// more is kept exactly, and so is one that is not positive (the sweep then starts one trajectory).
double SweepSpacing(double spacing, double pixelsPerUnit) {
    const double pixel = 1.0 / std::fabs(pixelsPerUnit);
    return spacing > 0.0 && spacing < pixel ? pixel : spacing;
}

/// Runs one trajectory per start value from low upwards (or from high downwards) in steps of spacing, both
/// limits inclusive. A spacing that is not positive, or too small to move the running value, would repeat
/// one start point without end: the sweep then starts that one trajectory and stops.
template <typename Trace> void Sweep(double low, double high, double spacing, bool downwards, Trace trace) {
    double v = downwards ? high : low;
    for (long starts = 0; (downwards ? v >= low : v <= high) && starts < MaxSweepStarts; ++starts) {
        trace(v);
        const double next = downwards ? v - spacing : v + spacing;
        if (!(spacing > 0.0) || next == v) return;
        v = next;
    }
}

} // namespace

const char* TrajectoryEndName(TrajectoryEnd end) {
    switch (end) {
    case TrajectoryEnd::Left:
        return "left";
    case TrajectoryEnd::Captured:
        return "captured";
    case TrajectoryEnd::Centre:
        return "centre";
    case TrajectoryEnd::Limit:
        return "limit";
    case TrajectoryEnd::Stagnation:
        return "stagnation";
    case TrajectoryEnd::NoStep:
        return "no-step";
    case TrajectoryEnd::Escape:
        return "escape";
    }
    return "left";
}

bool InsideEndBox(const ViewBounds& b, double x, double y) {
    return EndMargin * b.xmin < x && x < EndMargin * b.xmax && EndMargin * b.ymin < y &&
           y < EndMargin * b.ymax;
}

long ArrowInterval(double dt) {
    const long double q = 1.0L / static_cast<long double>(dt);
    if (!(q < 1.0e9L)) return 1000000000L;
    return static_cast<long>(q) + 1;
}

TrajectoryEnd TraceTrajectory(PictureContext& ctx, double x, double y, TraceMode mode,
                              std::vector<WorldPoint>* path, long* stepsOut) {
    const FlowModel& m = ctx.model;
    const ViewBounds& b = m.bounds;
    const double dt = m.plot.dt;
    long steps = 0;
    auto finish = [&](TrajectoryEnd end) {
        if (stepsOut) *stepsOut = steps;
        return end;
    };
    if (!(dt > 0.0)) return finish(TrajectoryEnd::NoStep);

    const long n = ArrowInterval(dt);
    const Velocity uniform = UniformVelocity(m.uniform);
    const double w = b.xmax - b.xmin;
    const double nearZone = w / NearZoneDivisor;
    const double captureZone = w / CaptureDivisor;
    const double minimumStep = dt / MinimumStepDivisor;
    const double centreDistance2 = b.xmax * b.xmax / 10000.0;
    const double rc = m.coreRadius;
    const double r0 = m.cutoffRadius();
    const bool sweep = mode == TraceMode::HorizontalSweep || mode == TraceMode::VerticalSweep;

    long arrowCount = 0;
    bool started = false;
    double px = x;
    double py = y;
    double step = dt; // kept as it is when the table is empty

    while (InsideEndBox(b, x, y)) {
        if (ctx.escape.escapePressed()) return finish(TrajectoryEnd::Escape);

        double su = 0.0;
        double sv = 0.0;
        for (const Singularity& s : m.table) {
            const double dx = x - s.x;
            const double dy = y - s.y;
            const Velocity v = PictureVelocity(s, dx, dy);
            su += v.u;
            sv += v.v;
            double d2 = dx * dx + dy * dy;
            if (d2 <= 0.0) d2 = centreDistance2;
            const double dist = std::sqrt(d2);
            // The running speed uses the records summed so far; the last record's is the full speed.
            const double ru = uniform.u + su;
            const double rv = uniform.v + sv;
            const double speed = std::sqrt(ru * ru + rv * rv);
            const double hReg = w * dt / StepScale / speed;
            step = hReg;
            if (dist <= nearZone) {
                double s2 = su * su + sv * sv;
                if (s2 <= 0.0) s2 = SpeedFloor;
                step = (dist - rc) * Reduction / std::sqrt(s2);
                if (step < minimumStep) return finish(TrajectoryEnd::Captured);
                if (sweep && hReg < step) step = hReg;
                if (dist < captureZone) return finish(TrajectoryEnd::Captured);
            }
            if (dist >= r0) step = hReg;
        }
        if (su == CentreMarker.u || sv == CentreMarker.v) return finish(TrajectoryEnd::Centre);

        const double fu = uniform.u + su;
        const double fv = uniform.v + sv;
        // Where the velocity vanishes the particle cannot move and the regular step is unbounded; an
        // overflowed or undefined velocity gives no direction to move in either.
        if ((fu == 0.0 && fv == 0.0) || !std::isfinite(step) || !std::isfinite(fu) || !std::isfinite(fv))
            return finish(TrajectoryEnd::Stagnation);

        const double xn = x + step * fu;
        const double yn = y + step * fv;
        if (std::isnan(xn) || std::isnan(yn)) return finish(TrajectoryEnd::Stagnation);
        const int wx = WorldToWindowX(ctx.view, xn);
        const int wy = WorldToWindowY(ctx.view, yn);
        if (!started) {
            ctx.surface.moveTo(wx, wy);
            started = true;
        } else {
            ctx.surface.lineTo(wx, wy);
        }
        if (path) path->push_back({xn, yn});
        x = xn;
        y = yn;
        ++steps;
        ++arrowCount;
        if (arrowCount == n) {
            DrawArrowhead(ctx.surface, ctx.view, px, py, xn, yn, TracerArrowAngle);
            arrowCount = 0;
        }
        if (steps > StepLimit) return finish(TrajectoryEnd::Limit);
        px = xn;
        py = yn;
    }
    return finish(TrajectoryEnd::Left);
}

void SweepVerticalEdge(PictureContext& ctx, bool reverse, bool rightEdge, TraceLog* log) {
    const ViewBounds& b = ctx.model.bounds;
    const double x = StartMargin * (rightEdge ? b.xmax : b.xmin);
    const double low = StartMargin * b.ymin;
    const double high = StartMargin * b.ymax;
    Sweep(low, high, SweepSpacing(ctx.model.plot.dy, ctx.view.sy), reverse,
          [&](double y) { TraceLogged(ctx, x, y, TraceMode::VerticalSweep, log); });
}

void SweepHorizontalEdge(PictureContext& ctx, bool reverse, bool bottomEdge, TraceLog* log) {
    const ViewBounds& b = ctx.model.bounds;
    const double y = StartMargin * (bottomEdge ? b.ymin : b.ymax);
    const double low = StartMargin * b.xmin;
    const double high = StartMargin * b.xmax;
    Sweep(low, high, SweepSpacing(ctx.model.plot.dx, ctx.view.sx), reverse,
          [&](double x) { TraceLogged(ctx, x, y, TraceMode::HorizontalSweep, log); });
}

TrajectoryEnd TraceFromPoint(PictureContext& ctx, double x, double y, TraceLog* log) {
    return TraceLogged(ctx, x, y, TraceMode::FromPoint, log);
}

void TraceAroundSingularities(PictureContext& ctx, TraceLog* log) {
    const FlowModel& m = ctx.model;
    if (m.drawOptions.aroundSingularity == 0) return;
    const int count = m.table.count;
    const double delta = count <= 8 ? FineRingAngle : CoarseRingAngle;
    const double radius = m.bounds.xmax - m.bounds.xmin;
    for (const Singularity& s : m.table) {
        const bool eligible = (s.kind == Source && s.intensity > 0.0) || s.kind == Dipole ||
                              (s.kind == Vortex && (count > 1 || m.uniform.speed != 0.0));
        if (!eligible) continue;
        for (double theta = 0.0; theta < TwoPi; theta += delta)
            TraceFromPoint(ctx, s.x + std::cos(theta) * radius / RingRadiusDivisor,
                           s.y + std::sin(theta) * radius / RingRadiusDivisor, log);
    }
}

void DrawArrowhead(Surface& surface, const ViewTransform& view, double x0, double y0, double x1, double y1,
                   double a) {
    const double length = surface.horzRes() / ArrowLengthDivisor;
    const double dX = x1 - x0;
    const double dY = y1 - y0;
    double theta = 0.0;
    if (dX == 0.0) {
        theta = dY > 0.0 ? Pi / 2.0 : (dY < 0.0 ? -Pi / 2.0 : Pi);
    } else {
        theta = std::atan2(dX, dY) + Pi / 2.0; // the backward direction on the surface (y downwards)
    }
    // A head beyond the reals or a direction without a value has no barbs to show; drawing them from a
    // saturated tip would only streak across the picture.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(theta) || !std::isfinite(a)) return;
    const int tipX = WorldToWindowX(view, x1);
    const int tipY = WorldToWindowY(view, y1);
    const int ax = tipX + static_cast<int>(length * std::cos(theta + a));
    const int ay = tipY + static_cast<int>(length * std::sin(theta + a));
    const int bx = tipX + static_cast<int>(length * std::cos(theta - a));
    const int by = tipY + static_cast<int>(length * std::sin(theta - a));
    surface.moveTo(tipX, tipY);
    surface.lineTo(ax, ay);
    surface.moveTo(tipX, tipY);
    surface.lineTo(bx, by);
    surface.moveTo(tipX, tipY);
}

} // namespace velkora
