// SPDX-License-Identifier: MIT
#include "visual/trajectory_tracer.h"
#include "model/angles.h"

#include <cmath>
#include <limits>

#include "model/kernels.h"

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

/// Where a trajectory traced on the drawing thread goes: straight onto the surface, polling the real
/// Escape key, and its points into the export path when one is asked for.
class SurfaceOutput {
  public:
    SurfaceOutput(Surface& surface, EscapePoll* escape, std::vector<WorldPoint>* path)
        : surface_(surface), escape_(escape), path_(path) {}
    [[nodiscard]] bool escapePressed() { return escape_->escapePressed(); }
    [[nodiscard]] int horzRes() const { return surface_.horzRes(); }
    void moveTo(int x, int y) { surface_.moveTo(x, y); }
    void lineTo(int x, int y) { surface_.lineTo(x, y); }
    void point(double x, double y) {
        if (path_) path_->push_back({x, y});
    }

  private:
    Surface& surface_;
    EscapePoll* escape_;
    std::vector<WorldPoint>* path_;
};

/// Where a trajectory traced ahead of drawing goes: into a recording, each poll a marker.
class RecordingOutput {
  public:
    RecordingOutput(TrajectoryRecording& r, int horzRes, const std::atomic<bool>* abandon)
        : r_(r), horzRes_(horzRes), abandon_(abandon) {}
    [[nodiscard]] bool escapePressed() {
        r_.ops.push_back({TraceOp::Kind::Poll, 0, 0});
        return abandon_ != nullptr && abandon_->load(std::memory_order_relaxed);
    }
    [[nodiscard]] int horzRes() const { return horzRes_; }
    void moveTo(int x, int y) { r_.ops.push_back({TraceOp::Kind::MoveTo, x, y}); }
    void lineTo(int x, int y) { r_.ops.push_back({TraceOp::Kind::LineTo, x, y}); }
    void point(double, double) {}

  private:
    TrajectoryRecording& r_;
    int horzRes_;
    const std::atomic<bool>* abandon_;
};

template <typename Output>
void Arrowhead(Output& out, const ViewTransform& view, double x0, double y0, double x1, double y1, double a) {
    const double length = out.horzRes() / ArrowLengthDivisor;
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
    out.moveTo(tipX, tipY);
    out.lineTo(ax, ay);
    out.moveTo(tipX, tipY);
    out.lineTo(bx, by);
    out.moveTo(tipX, tipY);
}

/// The tracer's loop, for both outputs. Per step every record adds its velocity to a running sum in table
/// order; a record within W/80 of the particle sets a reduced step from the sum so far (and may capture
/// it), and the step taken is the one the last record sets: the regular step from the full speed, or the
/// last record's reduced step while the particle is in its near zone but outside its cut-off radius. Only
/// the last record's regular step can survive, so it alone is computed.
template <typename Output>
TrajectoryEnd TraceSteps(const FlowModel& m, const ViewTransform& view, TrajectoryScratch& scratch,
                         Output& out, double x, double y, TraceMode mode, long& steps) {
    const ViewBounds& b = m.bounds;
    const double dt = m.plot.dt;
    steps = 0;
    if (!(dt > 0.0)) return TrajectoryEnd::NoStep;

    const long n = ArrowInterval(dt);
    const Velocity uniform = UniformVelocity(m.uniform);
    const double w = b.xmax - b.xmin;
    const double nearZone = w / NearZoneDivisor;
    const double nearZone2 = SquaredDistanceBound(nearZone);
    const double captureZone = w / CaptureDivisor;
    const double minimumStep = dt / MinimumStepDivisor;
    const double centreDistance2 = b.xmax * b.xmax / 10000.0;
    const double rc = m.coreRadius;
    const double r0 = m.cutoffRadius();
    const bool sweep = mode == TraceMode::HorizontalSweep || mode == TraceMode::VerticalSweep;
    const std::size_t records = scratch.size();

    long arrowCount = 0;
    bool started = false;
    double px = x;
    double py = y;

    while (InsideEndBox(b, x, y)) {
        if (out.escapePressed()) return TrajectoryEnd::Escape;

        double step = dt; // kept as it is when the table is empty
        double su = 0.0;
        double sv = 0.0;
        if (records > 0) {
            scratch.evaluate(x, y);
            const double* tu = scratch.u();
            const double* tv = scratch.v();
            const double* r2 = scratch.r2();
            double dist = 0.0;
            double nearStep = 0.0;
            bool near = false;
            for (std::size_t i = 0; i < records; ++i) {
                su += tu[i];
                sv += tv[i];
                double d2 = r2[i];
                if (d2 <= 0.0) d2 = centreDistance2;
                // sqrt(d2) <= nearZone, told without the square root.
                near = d2 <= nearZone2;
                if (near || i + 1 == records) dist = std::sqrt(d2);
                if (near) {
                    // The speed summed so far, without the uniform flow.
                    double s2 = su * su + sv * sv;
                    if (s2 <= 0.0) s2 = SpeedFloor;
                    nearStep = (dist - rc) * Reduction / std::sqrt(s2);
                    if (nearStep < minimumStep) return TrajectoryEnd::Captured;
                    if (dist < captureZone) return TrajectoryEnd::Captured;
                }
            }
            const double ru = uniform.u + su;
            const double rv = uniform.v + sv;
            const double speed = std::sqrt(ru * ru + rv * rv);
            const double hReg = w * dt / StepScale / speed;
            step = hReg;
            if (near) {
                step = nearStep;
                if (sweep && hReg < step) step = hReg;
            }
            if (dist >= r0) step = hReg;
        }
        if (su == CentreMarker.u || sv == CentreMarker.v) return TrajectoryEnd::Centre;

        const double fu = uniform.u + su;
        const double fv = uniform.v + sv;
        // Where the velocity vanishes the particle cannot move and the regular step is unbounded; an
        // overflowed or undefined velocity gives no direction to move in either.
        if ((fu == 0.0 && fv == 0.0) || !std::isfinite(step) || !std::isfinite(fu) || !std::isfinite(fv))
            return TrajectoryEnd::Stagnation;

        const double xn = x + step * fu;
        const double yn = y + step * fv;
        if (std::isnan(xn) || std::isnan(yn)) return TrajectoryEnd::Stagnation;
        const int wx = WorldToWindowX(view, xn);
        const int wy = WorldToWindowY(view, yn);
        if (!started) {
            out.moveTo(wx, wy);
            started = true;
        } else {
            out.lineTo(wx, wy);
        }
        out.point(xn, yn);
        x = xn;
        y = yn;
        ++steps;
        ++arrowCount;
        if (arrowCount == n) {
            Arrowhead(out, view, px, py, xn, yn, TracerArrowAngle);
            arrowCount = 0;
        }
        if (steps > StepLimit) return TrajectoryEnd::Limit;
        px = xn;
        py = yn;
    }
    return TrajectoryEnd::Left;
}

TrajectoryEnd TraceOnSurface(PictureContext& ctx, TrajectoryScratch& scratch, double x, double y,
                             TraceMode mode, std::vector<WorldPoint>* path, long* stepsOut) {
    SurfaceOutput out(ctx.surface, &ctx.escape, path);
    long steps = 0;
    const TrajectoryEnd end = TraceSteps(ctx.model, ctx.view, scratch, out, x, y, mode, steps);
    if (stepsOut) *stepsOut = steps;
    return end;
}

/// Traces from each start point in turn on the drawing thread, with one scratch for all of them.
void TraceStarts(PictureContext& ctx, const std::vector<TrajectoryStart>& starts, TraceLog* log) {
    if (starts.empty()) return;
    TrajectoryScratch scratch(ctx.model.table);
    for (const TrajectoryStart& s : starts) {
        long steps = 0;
        const TrajectoryEnd end = TraceOnSurface(ctx, scratch, s.point.x, s.point.y, s.mode, nullptr, &steps);
        Log(log, s.point.x, s.point.y, end, steps);
    }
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

double SquaredDistanceBound(double distance) {
    if (std::isnan(distance)) return distance;
    if (distance < 0.0) return -std::numeric_limits<double>::infinity();
    if (std::isinf(distance)) return distance;
    // The rounded square is within an ulp or two of the bound; walk to it one representable value at a
    // time, the square root being monotonic.
    double t = distance * distance;
    while (std::sqrt(t) > distance)
        t = std::nextafter(t, 0.0);
    for (;;) {
        const double next = std::nextafter(t, std::numeric_limits<double>::infinity());
        if (!(std::sqrt(next) <= distance)) return t;
        t = next;
    }
}

long ArrowInterval(double dt) {
    const long double q = 1.0L / static_cast<long double>(dt);
    if (!(q < 1.0e9L)) return 1000000000L;
    return static_cast<long>(q) + 1;
}

void RecordTrajectory(const FlowModel& model, const ViewTransform& view, int horzRes,
                      TrajectoryScratch& scratch, double x, double y, TraceMode mode,
                      TrajectoryRecording& recording, const std::atomic<bool>* abandon) {
    recording.ops.clear();
    RecordingOutput out(recording, horzRes, abandon);
    recording.end = TraceSteps(model, view, scratch, out, x, y, mode, recording.steps);
}

TrajectoryEnd ReplayTrajectory(Surface& surface, EscapePoll& escape, const TrajectoryRecording& recording,
                               long* steps) {
    long polls = 0;
    for (const TraceOp& op : recording.ops) {
        switch (op.kind) {
        case TraceOp::Kind::Poll:
            if (escape.escapePressed()) {
                if (steps) *steps = polls; // one poll before every step: the steps drawn so far
                return TrajectoryEnd::Escape;
            }
            ++polls;
            break;
        case TraceOp::Kind::MoveTo:
            surface.moveTo(op.x, op.y);
            break;
        case TraceOp::Kind::LineTo:
            surface.lineTo(op.x, op.y);
            break;
        }
    }
    if (steps) *steps = recording.steps;
    return recording.end;
}

TrajectoryEnd TraceTrajectory(PictureContext& ctx, TrajectoryScratch& scratch, double x, double y,
                              TraceMode mode, long* steps) {
    return TraceOnSurface(ctx, scratch, x, y, mode, nullptr, steps);
}

TrajectoryEnd TraceTrajectory(PictureContext& ctx, double x, double y, TraceMode mode,
                              std::vector<WorldPoint>* path, long* steps) {
    TrajectoryScratch scratch(ctx.model.table);
    return TraceOnSurface(ctx, scratch, x, y, mode, path, steps);
}

void AppendVerticalEdgeStarts(const FlowModel& model, const ViewTransform& view, bool reverse, bool rightEdge,
                              std::vector<TrajectoryStart>& starts) {
    const ViewBounds& b = model.bounds;
    const double x = StartMargin * (rightEdge ? b.xmax : b.xmin);
    const double low = StartMargin * b.ymin;
    const double high = StartMargin * b.ymax;
    Sweep(low, high, SweepSpacing(model.plot.dy, view.sy), reverse, [&](double y) {
        starts.push_back({{x, y}, TraceMode::VerticalSweep});
    });
}

void AppendHorizontalEdgeStarts(const FlowModel& model, const ViewTransform& view, bool reverse,
                                bool bottomEdge, std::vector<TrajectoryStart>& starts) {
    const ViewBounds& b = model.bounds;
    const double y = StartMargin * (bottomEdge ? b.ymin : b.ymax);
    const double low = StartMargin * b.xmin;
    const double high = StartMargin * b.xmax;
    Sweep(low, high, SweepSpacing(model.plot.dx, view.sx), reverse, [&](double x) {
        starts.push_back({{x, y}, TraceMode::HorizontalSweep});
    });
}

void AppendRingStarts(const FlowModel& m, std::vector<TrajectoryStart>& starts) {
    if (m.drawOptions.aroundSingularity == 0) return;
    const int count = m.table.count;
    const double delta = count <= 8 ? FineRingAngle : CoarseRingAngle;
    const double radius = m.bounds.xmax - m.bounds.xmin;
    for (const Singularity& s : m.table) {
        const bool eligible = (s.kind == Source && s.intensity > 0.0) || s.kind == Dipole ||
                              (s.kind == Vortex && (count > 1 || m.uniform.speed != 0.0));
        if (!eligible) continue;
        for (double theta = 0.0; theta < TwoPi; theta += delta)
            starts.push_back({{s.x + std::cos(theta) * radius / RingRadiusDivisor,
                               s.y + std::sin(theta) * radius / RingRadiusDivisor},
                              TraceMode::FromPoint});
    }
}

void SweepVerticalEdge(PictureContext& ctx, bool reverse, bool rightEdge, TraceLog* log) {
    std::vector<TrajectoryStart> starts;
    AppendVerticalEdgeStarts(ctx.model, ctx.view, reverse, rightEdge, starts);
    TraceStarts(ctx, starts, log);
}

void SweepHorizontalEdge(PictureContext& ctx, bool reverse, bool bottomEdge, TraceLog* log) {
    std::vector<TrajectoryStart> starts;
    AppendHorizontalEdgeStarts(ctx.model, ctx.view, reverse, bottomEdge, starts);
    TraceStarts(ctx, starts, log);
}

TrajectoryEnd TraceFromPoint(PictureContext& ctx, double x, double y, TraceLog* log) {
    long steps = 0;
    const TrajectoryEnd end = TraceTrajectory(ctx, x, y, TraceMode::FromPoint, nullptr, &steps);
    Log(log, x, y, end, steps);
    return end;
}

void TraceAroundSingularities(PictureContext& ctx, TraceLog* log) {
    std::vector<TrajectoryStart> starts;
    AppendRingStarts(ctx.model, starts);
    TraceStarts(ctx, starts, log);
}

void DrawArrowhead(Surface& surface, const ViewTransform& view, double x0, double y0, double x1, double y1,
                   double a) {
    SurfaceOutput out(surface, nullptr, nullptr);
    Arrowhead(out, view, x0, y0, x1, y1, a);
}

} // namespace velkora
