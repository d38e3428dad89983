// SPDX-License-Identifier: MIT
#include "visual/stream_bands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

#include "model/kernels.h"
#include "palette/palette_index.h"
#include "view/view_transform.h"
#include "visual/field_batch.h"
#include "visual/look_ahead_pipeline.h"
#include "visual/record_distances.h"

namespace velkora {

namespace {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

Point Mid(Point a, Point b) {
    return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
}
double Distance(Point a, Point b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

bool InsideEnlargedView(const ViewBounds& v, Point p) {
    return v.xmin * 1.005 < p.x && p.x < v.xmax * 1.005 && v.ymin * 1.005 < p.y && p.y < v.ymax * 1.005;
}

double SquaredSpeed(Velocity v) {
    return v.u * v.u + v.v * v.v;
}

/// One step of length l along the point's own velocity: an Euler step whose time step is l / |V|.
void Advance(Point& p, Velocity v, double l) {
    const double speed = std::sqrt(SquaredSpeed(v));
    p.x += l / speed * v.u;
    p.y += l / speed * v.v;
}

PixelPoint ToWindow(const ViewTransform& t, Point p) {
    return {WorldToWindowX(t, p.x), WorldToWindowY(t, p.y)};
}

using Quad = std::array<PixelPoint, 5>;

/// The quadrilateral a, b, b', a' in window pixels, as a closed outline of five corners.
Quad WindowQuad(const ViewTransform& t, Point a, Point b, Point bPrev, Point aPrev) {
    const PixelPoint first = ToWindow(t, a);
    return {first, ToWindow(t, b), ToWindow(t, bPrev), ToWindow(t, aPrev), first};
}

constexpr std::size_t QuadCorners = std::tuple_size_v<Quad>;

/// One step's drawable quadrilaterals (count of them, QuadCorners corners each) in the band's colour: the
/// surface writes them itself where it can, else the band's brush is selected around them as polygons.
void FillStep(Surface& surface, std::span<const PixelPoint> corners, ColorRef colour) {
    if (surface.fillPolygons({corners, QuadCorners, colour})) return;
    const ScopedBrush brush(surface, Brush::Solid(colour));
    for (std::size_t first = 0; first < corners.size(); first += QuadCorners)
        surface.polygon(corners.subspan(first, QuadCorners));
}

/// Where a band's steps go: straight onto the surface, polling the real Escape key.
class DirectBandOutput {
  public:
    DirectBandOutput(PictureContext& ctx, ColorRef colour) : ctx_(ctx), colour_(colour) {}
    [[nodiscard]] bool escapePressed() { return ctx_.escape.escapePressed(); }
    /// One step's fill: the drawable quadrilaterals in the band's colour.
    void fill(std::span<const Quad> quads) {
        std::array<PixelPoint, 4 * QuadCorners> corners{};
        std::size_t n = 0;
        for (const Quad& q : quads) {
            if (!QuadIsDrawable(q)) continue;
            std::copy(q.begin(), q.end(), corners.begin() + static_cast<std::ptrdiff_t>(n));
            n += QuadCorners;
        }
        FillStep(ctx_.surface, std::span<const PixelPoint>(corners.data(), n), colour_);
    }

  private:
    PictureContext& ctx_;
    ColorRef colour_;
};

/// A band traced ahead of drawing: per Escape poll, whether the step went on to fill (and with which
/// drawable quadrilaterals), so that replaying it polls, selects and draws exactly as tracing it on the
/// surface would have.
struct BandRecording {
    static constexpr std::uint8_t EndedAfterPoll = 0xFF;
    std::vector<std::uint8_t> quadsPerPoll; ///< drawable quadrilaterals filled after each poll
    std::vector<PixelPoint> corners;        ///< their corners, QuadCorners each
    ColorRef colour = 0;
    void clear() {
        quadsPerPoll.clear();
        corners.clear();
    }
};

class RecordingBandOutput {
  public:
    explicit RecordingBandOutput(BandRecording& r) : r_(r) {}
    [[nodiscard]] bool escapePressed() {
        r_.quadsPerPoll.push_back(BandRecording::EndedAfterPoll);
        return false;
    }
    void fill(std::span<const Quad> quads) {
        std::uint8_t n = 0;
        for (const Quad& q : quads) {
            if (!QuadIsDrawable(q)) continue;
            r_.corners.insert(r_.corners.end(), q.begin(), q.end());
            ++n;
        }
        r_.quadsPerPoll.back() = n;
    }

  private:
    BandRecording& r_;
};

/// Bands traced one after the other and handed to the drawing thread together.
constexpr std::size_t BandsPerGroup = 8;
struct BandGroup {
    std::array<BandRecording, BandsPerGroup> bands;
    std::size_t count = 0;
};

/// Draws a recorded band: 0 when Escape is seen at one of its polls, 1 otherwise.
std::int16_t ReplayBand(PictureContext& ctx, const BandRecording& r) {
    const std::span<const PixelPoint> corners(r.corners);
    std::size_t next = 0;
    for (const std::uint8_t n : r.quadsPerPoll) {
        if (ctx.escape.escapePressed()) return 0;
        if (n == BandRecording::EndedAfterPoll) continue;
        FillStep(ctx.surface, corners.subspan(next, n * QuadCorners), r.colour);
        next += n * QuadCorners;
    }
    return 1;
}

/// The step of a family's loop, or false when it would not move the coordinate (a loop that could not end).
bool Moves(double from, double to) {
    return to != from && std::isfinite(to);
}

} // namespace

bool QuadIsDrawable(std::span<const PixelPoint> corners) {
    if (corners.size() < 3) return false;
    return !(corners[0] == corners[1] || corners[0] == corners[2] || corners[1] == corners[2]);
}

int StreamBandColourIndex(const ViewBounds& bounds, double e) {
    const long double q = (static_cast<long double>(e) - bounds.ymin) * 255.0L /
                          (static_cast<long double>(bounds.ymax) - bounds.ymin);
    return PaletteIndexFromQuotient(q);
}

bool ForEachStreamBandSeed(const FlowModel& model, const std::function<bool(const StreamBandSeed&)>& visit) {
    const ViewBounds& v = model.bounds;
    const DrawOptions& o = model.drawOptions;
    // Block sizes of 0 or less count as 1, as in the colour maps: a zero seed length would never advance.
    const int w = std::max<int>(1, model.colorBlockSize.width);
    const int h = std::max<int>(1, model.colorBlockSize.height);
    const double f0 = (v.ymax - v.ymin) / 80.0;
    const double sy = (v.ymax - v.ymin) * h / 3.0 / 140.0;
    const double sx = (v.xmax - v.xmin) * w / 3.0 / 140.0;
    // A family seeds a few hundred bands across the view. Bounds inverted or narrower than their distance
    // from the origin turn its loop into trillions of steps of a few ulps: each family ends after this many.
    constexpr long MaxSeedsPerFamily = 1L << 20;
    long left = 0;

    if (o.leftToRight != 0) {
        left = MaxSeedsPerFamily;
        for (double y = v.ymax; v.ymin * 1.02 <= y && y <= v.ymax && left-- > 0;) {
            // Below a view under the axis the loop runs on to 1.02 ymin: once a seed lies wholly below
            // the enlarged view, so do all after it, and none of them draws (millions far from the origin).
            if (y + sy <= v.ymin * 1.005 && v.ymin < 0.0) break;
            if (!visit({StreamBandFamily::LeftToRight, v.xmin, y, v.xmin, y + sy, y, f0})) return false;
            const double next = y - sy / 1.2;
            if (!Moves(y, next)) break;
            y = next;
        }
    }
    if (o.bottomToTop != 0) {
        double x = v.xmin * 1.05;
        // Left of a view right of the axis the loop starts at 1.05 xmin, outside the view; seeds there draw
        // nothing. Where that lead-in would take more than a million steps (a view far from the origin),
        // the loop starts just before the view instead.
        const double leadIn = (v.xmin * 1.005 - sx - x) / (sx / 1.2);
        if (v.xmin < 0.0 && std::isfinite(leadIn) && leadIn > 1048576.0)
            x += std::floor(leadIn - 1.0) * (sx / 1.2);
        left = MaxSeedsPerFamily;
        for (; v.xmin * 1.06 <= x && x <= v.xmax && left-- > 0;) {
            if (!visit({StreamBandFamily::BottomToTop, x, v.ymin, x + sx, v.ymin, 0.65 * x, f0}))
                return false;
            const double next = x + sx / 1.2;
            if (!Moves(x, next)) break;
            x = next;
        }
    }
    if (o.rightToLeft != 0) {
        left = MaxSeedsPerFamily;
        for (double y = v.ymin; v.ymin * 1.02 <= y && y <= v.ymax && left-- > 0;) {
            if (!visit({StreamBandFamily::RightToLeft, v.xmax, y, v.xmax, y + sy, y, f0})) return false;
            const double next = y + sy / 1.2;
            if (!Moves(y, next)) break;
            y = next;
        }
    }
    if (o.topToBottom != 0) {
        left = MaxSeedsPerFamily;
        for (double x = v.xmax; v.xmin <= x && x <= v.xmax && left-- > 0;) {
            if (!visit({StreamBandFamily::TopToBottom, x, v.ymax, x + sx, v.ymax, 0.65 * x, f0}))
                return false;
            const double next = x - sx / 1.2;
            if (!Moves(x, next)) break;
            x = next;
        }
    }
    if (o.aroundSingularity != 0) {
        constexpr double DeltaTheta = 0.17453292519943295; // ten degrees
        for (const Singularity& s : model.table) {
            const bool seeded = (s.kind == Source && s.intensity > 0.0) || s.kind == Dipole ||
                                (s.kind == Vortex && (model.table.count > 1 || model.uniform.speed != 0.0));
            if (!seeded) continue;
            for (double theta = 0.0; 0.0 <= theta && theta <= TwoPi; theta += DeltaTheta) {
                const double rho = 1.5 * f0 * (1.0 + theta / TwoPi);
                const double t2 = theta + DeltaTheta / 5.0;
                const StreamBandSeed seed{StreamBandFamily::AroundSingularity,
                                          s.x + rho * std::cos(theta),
                                          s.y + rho * std::sin(theta),
                                          s.x + rho * std::cos(t2),
                                          s.y + rho * std::sin(t2),
                                          std::cos(theta) * v.ymax / 4.0,
                                          0.75 * f0};
                if (!visit(seed)) return false;
            }
        }
    }
    return true;
}

namespace {

/// The band's colour: its palette entry without the reserved byte.
ColorRef BandColour(const ColorPalette& palette, const ViewBounds& view, double e) {
    return PaletteBrushColor(palette[StreamBandColourIndex(view, e)]);
}

/// One band traced a step at a time, so that the bands of a group can be stepped side by side and their
/// points' velocities evaluated together, a point in each vector lane. `points` polls Escape and names the
/// points whose velocities the next step needs; `step` takes the step with them.
template <typename Output> class BandTracer {
  public:
    BandTracer(const FlowModel& m, const ViewTransform& t, Output out, const RecordDistances& records,
               double x1, double y1, double x2, double y2, double f)
        : m_(m), t_(t), out_(out), records_(records), f_(f), l_(m.plot.dt * f / 0.2),
          nearEnd_(1.75 * f), p1_{x1, y1}, p2_{x2, y2}, near_(records.nearest(x1, y1, x2, y2)) {}

    /// The points of the next step into xs and ys (at most MaxPoints): the two ends and, once the band is
    /// split, its three inner points; 0 when the band has ended.
    static constexpr std::size_t MaxPoints = 5;
    std::size_t points(double* xs, double* ys) {
        if (ended_) return 0;
        if (!InsideEnlargedView(m_.bounds, p1_) && !InsideEnlargedView(m_.bounds, p2_)) return end(1);
        if (out_.escapePressed()) return end(0);
        if (steps_ >= 10000) return end(1);
        innerExists_ = split_;
        if (split_ && ++stepsSinceSplit_ == 1) {
            const Point mid = Mid(p1_, p2_);
            inner_ = {Mid(p1_, mid), mid, Mid(mid, p2_)};
        }
        // An end at or within 1.75 f of a record ends the band. The ends move only in the step, so the
        // distances found after a step serve this test as well.
        if (near_[0] <= nearEnd_ || near_[1] <= nearEnd_) return end(1);
        xs[0] = p1_.x;
        ys[0] = p1_.y;
        xs[1] = p2_.x;
        ys[1] = p2_.y;
        if (!innerExists_) return 2;
        for (std::size_t i = 0; i < inner_.size(); ++i) {
            xs[2 + i] = inner_[i].x;
            ys[2 + i] = inner_[i].y;
        }
        return MaxPoints;
    }

    /// The step, given the velocities (uniform flow included) at the points `points` named.
    void step(const double* u, const double* v) {
        const double f = f_;
        const Velocity v1{u[0], v[0]};
        const Velocity v2{u[1], v[1]};
        const double s1 = SquaredSpeed(v1);
        const double s2 = SquaredSpeed(v2);
        if (s1 <= 1e-7 || s2 <= 1e-7) return (void)end(1); // a stagnation point
        // An overflowed velocity has no direction to follow; the band ends instead of drawing garbage.
        if (!std::isfinite(s1) || !std::isfinite(s2)) return (void)end(1);
        const Point p1Prev = p1_;
        const Point p2Prev = p2_;
        Advance(p1_, v1, l_);
        Advance(p2_, v2, l_);
        updateNear();
        if (near_[0] < nearEnd_ || near_[1] < nearEnd_) return (void)end(1);
        const std::array<Point, 3> innerPrev = inner_;
        if (innerExists_) {
            std::array<Velocity, 3> vi{};
            for (std::size_t i = 0; i < vi.size(); ++i)
                vi[i] = {u[2 + i], v[2 + i]};
            for (const Velocity& vel : vi) {
                const double sq = SquaredSpeed(vel);
                if (sq <= 1e-9 || !std::isfinite(sq)) return (void)end(1);
            }
            for (std::size_t i = 0; i < vi.size(); ++i)
                Advance(inner_[i], vi[i], l_);
        }
        const double width = Distance(p1_, p2_);
        if (width >= 2.5 * f) split_ = true;
        if (width >= 40.0 * f) return (void)end(1);
        if (innerExists_ &&
            (Distance(p2_, inner_[0]) >= 10.0 * f || Distance(inner_[0], inner_[1]) >= 20.0 * f ||
             Distance(inner_[1], inner_[2]) >= 20.0 * f || Distance(p1_, inner_[2]) >= 20.0 * f))
            return (void)end(1);

        if (!innerExists_) {
            const Quad quad = WindowQuad(t_, p1_, p2_, p2Prev, p1Prev);
            out_.fill(std::span<const Quad>(&quad, 1));
        } else {
            const std::array<Quad, 4> quads{WindowQuad(t_, p1_, inner_[0], innerPrev[0], p1Prev),
                                            WindowQuad(t_, inner_[0], inner_[1], innerPrev[1], innerPrev[0]),
                                            WindowQuad(t_, inner_[1], inner_[2], innerPrev[2], innerPrev[1]),
                                            WindowQuad(t_, inner_[2], p2_, p2Prev, innerPrev[2])};
            out_.fill(quads);
        }
        ++steps_;
    }

    /// 0 when Escape ended the band, 1 when it ended for any other reason.
    [[nodiscard]] std::int16_t result() const { return result_; }

  private:
    /// The ends' distances from their nearest records, after the step. A distance changes by no more than
    /// the step's length, so while both ends stay clearly farther than 1.75 f from every record, lower
    /// bounds carried from the last scan answer the two comparisons as the distances would, and the records
    /// are not scanned. The margins cover the rounding of the distances and of the step: a relative error
    /// of a few units in the last place, and an absolute one where squares underflow.
    void updateNear() {
        const double step =
            std::fabs(l_) * (1.0 + 1e-9) +
            (std::fabs(p1_.x) + std::fabs(p1_.y) + std::fabs(p2_.x) + std::fabs(p2_.y)) * 1e-15 + Tiny;
        bound_ = {bound_[0] - step, bound_[1] - step};
        if (Shrunk(bound_[0]) > nearEnd_ && Shrunk(bound_[1]) > nearEnd_) {
            near_ = bound_;
            return;
        }
        near_ = records_.nearest(p1_.x, p1_.y, p2_.x, p2_.y);
        bound_ = BoundsFrom(near_);
    }
    static constexpr double Tiny = 1e-150;
    static double Shrunk(double d) { return d * (1.0 - 1e-12) - Tiny; }
    /// Lower bounds of the true distances from scanned ones. A distance without a finite value (no record,
    /// an overflowing square) bounds nothing: the next step scans again.
    static std::array<double, 2> BoundsFrom(std::array<double, 2> near) {
        constexpr double unknown = std::numeric_limits<double>::quiet_NaN();
        return {std::isfinite(near[0]) ? Shrunk(near[0]) : unknown,
                std::isfinite(near[1]) ? Shrunk(near[1]) : unknown};
    }

    std::size_t end(std::int16_t result) {
        ended_ = true;
        result_ = result;
        return 0;
    }

    const FlowModel& m_;
    const ViewTransform& t_;
    Output out_;
    const RecordDistances& records_;
    double f_;
    double l_;
    double nearEnd_;
    Point p1_;
    Point p2_;
    // Inner points at a quarter, a half and three quarters of the cross-section, carried once split.
    std::array<Point, 3> inner_{};
    std::array<double, 2> near_; ///< the ends' distances from the nearest record, or bounds beyond 1.75 f
    std::array<double, 2> bound_ = BoundsFrom(near_); ///< lower bounds of the true distances
    bool split_ = false;
    bool innerExists_ = false;
    bool ended_ = false;
    std::int16_t result_ = 1;
    int stepsSinceSplit_ = 0;
    int steps_ = 0;
};

/// What tracing bands needs besides the model: the records' distances and the velocity evaluation's arrays.
struct BandScratch {
    explicit BandScratch(const FlowModel& m) : records(m.table) {}
    RecordDistances records;
    PointScratch evaluation;
    std::vector<double> xs, ys, u, v;
    std::vector<std::size_t> first, count; ///< each band's points among them
};

/// Traces the bands side by side until every one has ended: each round evaluates the velocities at all
/// their next points in one batch. A point's velocity does not depend on its place in the batch, so each
/// band is traced exactly as it would be alone.
template <typename Output>
void TraceBandsTogether(const FlowModel& m, std::span<BandTracer<Output>> bands, BandScratch& scratch) {
    constexpr std::size_t Most = BandTracer<Output>::MaxPoints;
    const std::size_t capacity = bands.size() * Most;
    scratch.xs.resize(capacity);
    scratch.ys.resize(capacity);
    scratch.u.resize(capacity);
    scratch.v.resize(capacity);
    scratch.first.resize(bands.size());
    scratch.count.resize(bands.size());
    std::size_t* first = scratch.first.data();
    std::size_t* count = scratch.count.data();
    for (;;) {
        std::size_t n = 0;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            first[b] = n;
            count[b] = bands[b].points(scratch.xs.data() + n, scratch.ys.data() + n);
            n += count[b];
        }
        if (n == 0) return;
        EvaluateVelocityPointsBatched(m, std::span(scratch.xs).first(n), std::span(scratch.ys).first(n),
                                      std::span(scratch.u).first(n), std::span(scratch.v).first(n),
                                      scratch.evaluation);
        for (std::size_t b = 0; b < bands.size(); ++b)
            if (count[b] != 0) bands[b].step(scratch.u.data() + first[b], scratch.v.data() + first[b]);
    }
}

} // namespace

PictureResult TraceStreamBand(PictureContext& ctx, const ColorPalette& palette, double x1, double y1,
                              double x2, double y2, double e, double f) {
    BandScratch scratch(ctx.model);
    std::array<BandTracer<DirectBandOutput>, 1> band{BandTracer<DirectBandOutput>(
        ctx.model, ctx.view, DirectBandOutput(ctx, BandColour(palette, ctx.model.bounds, e)), scratch.records,
        x1, y1, x2, y2, f)};
    TraceBandsTogether(ctx.model, std::span<BandTracer<DirectBandOutput>>(band), scratch);
    return band[0].result() == 1 ? PictureResult::Completed : PictureResult::StoppedByEscape;
}

PictureResult DrawStreamBands(PictureContext& ctx, const ColorPalette& palette) {
    // A view far from the origin stretches the families' seed loops (their bounds are scaled by 1.02,
    // 1.05 and 1.06) to millions of seeds, nearly all outside the view: those are passed over, and the
    // rest are traced a bounded batch at a time, in seed order. A batch holds the whole of a usual view's
    // bands: the threads tracing ahead run dry at a batch's end.
    constexpr std::size_t Batch = 16384;
    // Tracing is most of a picture's work; up to three threads trace while this one draws, 128 bands
    // ahead each: the recordings in flight, at most ten thousand steps a band, grow with the threads.
    const std::size_t helpers = LookAheadHelpers(3);
    const std::size_t window = 128 * (helpers + 1);
    std::vector<StreamBandSeed> seeds;
    seeds.reserve(Batch);
    bool all = true;
    auto drawBatch = [&] {
        // The bands are traced ahead while they are drawn in seed order. They go through the pipeline a
        // handful at a time: most bands take a few microseconds to trace and to draw, and handing each
        // over on its own would wake the other threads as often. A group's bands are traced side by side,
        // so that their points fill the vector lanes of one velocity evaluation.
        // The pipeline ends (its tracing threads joined) before the seeds it reads are cleared: after a
        // stop those threads may still be tracing groups they had claimed.
        {
            const std::size_t groups = (seeds.size() + BandsPerGroup - 1) / BandsPerGroup;
            LookAheadPipeline<BandGroup, BandScratch> pipeline(
                groups, window / BandsPerGroup, [&ctx] { return BandScratch(ctx.model); },
                [&](std::size_t group, BandGroup& g, BandScratch& scratch) {
                    const std::size_t first = group * BandsPerGroup;
                    g.count = std::min(BandsPerGroup, seeds.size() - first);
                    std::vector<BandTracer<RecordingBandOutput>> bands;
                    bands.reserve(g.count);
                    for (std::size_t i = 0; i < g.count; ++i) {
                        const StreamBandSeed& s = seeds[first + i];
                        BandRecording& r = g.bands[i];
                        r.clear();
                        r.colour = BandColour(palette, ctx.model.bounds, s.e);
                        bands.emplace_back(ctx.model, ctx.view, RecordingBandOutput(r), scratch.records, s.x1,
                                           s.y1, s.x2, s.y2, s.f);
                    }
                    TraceBandsTogether(ctx.model, std::span(bands), scratch);
                },
                helpers);
            all = pipeline.run([&ctx](const BandGroup& g) {
                for (std::size_t i = 0; i < g.count; ++i)
                    if (ReplayBand(ctx, g.bands[i]) == 0) return false;
                return true;
            });
        }
        seeds.clear();
        return all;
    };
    ForEachStreamBandSeed(ctx.model, [&](const StreamBandSeed& s) {
        // A band whose two ends start outside the view is never traced: it draws nothing.
        const ViewBounds& v = ctx.model.bounds;
        if (!InsideEnlargedView(v, {s.x1, s.y1}) && !InsideEnlargedView(v, {s.x2, s.y2})) return true;
        seeds.push_back(s);
        return seeds.size() < Batch || drawBatch();
    });
    if (all && !seeds.empty()) (void)drawBatch();
    return all ? PictureResult::Completed : PictureResult::StoppedByEscape;
}

} // namespace velkora
