// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "visual/picture_fixture.h"
#include "visual/picture_velocity.h"
#include "visual/speed_vectors.h"
#include "visual/trajectory_flows.h"
#include "visual/trajectory_tracer.h"

using namespace velkora;
using velkora::test::PictureFixture;
using velkora::test::ScriptedEscapePoll;
using Kind = SurfaceOp::Kind;

namespace {

/// The shafts are the lines that start where the preceding MoveTo went and do not start at an arrow tip;
/// every arrow is a MoveTo to its tail, the shaft, then the arrowhead (move, barb, move, barb, move).
std::vector<SurfaceOp> Shafts(const RecordingSurface& s) {
    std::vector<SurfaceOp> out;
    const auto& ops = s.ops();
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i].kind == Kind::MoveTo && ops[i + 1].kind == Kind::LineTo &&
            (i == 0 || ops[i - 1].kind != Kind::LineTo))
            out.push_back(ops[i + 1]);
    }
    return out;
}

// The picture as it was drawn with the record-by-record scalar kernels, each pass evaluating its own
// points: the reference the batched evaluation must reproduce call for call.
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
    // instead of visiting one point forever.
    for (double x = b.xmin; x < b.xmax; x += xStep) {
        for (double y = b.ymin; y < rowLimit; y += yStep) {
            if (!visit(x, y)) return false;
            if (y + yStep == y) break;
        }
        if (x + xStep == x) break;
    }
    return true;
}

PictureResult ScalarSpeedVectors(PictureContext& ctx) {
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

} // namespace

TEST(DrawSpeedVectors, StartViewHasATwentySixthColumnAndARowAtTheTop) {
    PictureFixture f;
    f.UniformOnly();
    EXPECT_EQ(DrawSpeedVectors(f.ctx), PictureResult::Completed);
    const auto shafts = Shafts(f.surface);
    std::set<int> columns;
    std::set<int> rows;
    for (const SurfaceOp& s : shafts) {
        columns.insert(s.points[0].x);
        rows.insert(s.points[0].y);
    }
    EXPECT_EQ(columns.size(), 26u);
    EXPECT_EQ(rows.size(), 16u);
    EXPECT_EQ(shafts.size(), 26u * 16u);
    EXPECT_EQ(*columns.rbegin(), f.Pixel(15.0 - 1e-9, 0.0).x); // the extra column at the right edge
    EXPECT_EQ(*rows.begin(), f.Pixel(0.0, 10.0 - 1e-9).y);     // the row at y ~ 10, above the view's top row
    // Uniform speed 1: every arrow is the longest, 1.4 columns = 1.68 world units, pointing right.
    const SurfaceOp& first = shafts.front();
    EXPECT_NEAR((first.points[1].x - first.points[0].x) / f.view.sx, 1.68, 2.0 / f.view.sx);
    EXPECT_EQ(first.points[1].y, first.points[0].y);
    EXPECT_EQ(f.surface.count(Kind::LineTo), shafts.size() * 3);
}

TEST(DrawSpeedVectors, LeavesOutPointsNearASingularity) {
    PictureFixture f;
    f.UniformOnly(0.0);
    f.Add(Source, 0.0, 0.0, 1.0);
    EXPECT_EQ(DrawSpeedVectors(f.ctx), PictureResult::Completed);
    const auto shafts = Shafts(f.surface);
    ASSERT_FALSE(shafts.empty());
    double longest = 0.0;
    for (const SurfaceOp& s : shafts) {
        const double x = WindowToWorldX(f.view, s.points[0].x);
        const double y = WindowToWorldY(f.view, s.points[0].y);
        EXPECT_GT(std::hypot(x, y), 2.0 - 0.1) << x << "," << y;
        longest = std::max(longest, std::hypot(s.points[1].x - s.points[0].x, s.points[1].y - s.points[0].y));
    }
    // The scale comes from the drawn points only: the longest arrow is about 1.4 columns, not a speck.
    EXPECT_NEAR(longest / f.view.sx, 1.68, 0.1);
}

TEST(DrawSpeedVectors, ScaleFloorAndZeroSpeed) {
    PictureFixture fast;
    fast.UniformOnly(100.0); // 1.4 * 30 / 2500 falls below 0.1: arrows are 10 world units long
    EXPECT_EQ(DrawSpeedVectors(fast.ctx), PictureResult::Completed);
    const SurfaceOp first = Shafts(fast.surface).front();
    EXPECT_NEAR((first.points[1].x - first.points[0].x) / fast.view.sx, 10.0, 2.0 / fast.view.sx);

    PictureFixture still;
    still.UniformOnly(0.0);
    EXPECT_EQ(DrawSpeedVectors(still.ctx), PictureResult::Completed);
    const auto shafts = Shafts(still.surface);
    EXPECT_EQ(shafts.size(), 26u * 16u);
    for (const SurfaceOp& s : shafts)
        EXPECT_EQ(s.points[0], s.points[1]);
}

TEST(DrawSpeedVectors, EscapeInEitherPassStopsAndReleasesThePen) {
    PictureFixture count;
    count.UniformOnly();
    ASSERT_EQ(DrawSpeedVectors(count.ctx), PictureResult::Completed);
    // The drawing pass polls at its 26 x 16 points; the range pass at the rows below Ymax only.
    const long rangePolls = count.escape.polls() - 26 * 16;
    EXPECT_TRUE(rangePolls == 26 * 15 || rangePolls == 26 * 16) << rangePolls;

    for (const long press : {5L, rangePolls + 30}) {
        PictureFixture f;
        f.UniformOnly();
        f.surface.selectPen(Pen::Null());
        f.escape = ScriptedEscapePoll({press});
        EXPECT_EQ(DrawSpeedVectors(f.ctx), PictureResult::StoppedByEscape);
        EXPECT_EQ(f.surface.pen(), Pen::Null());
        EXPECT_EQ(Shafts(f.surface).size(), press < rangePolls ? 0u : 29u);
    }
}

TEST(DrawSpeedVectors, EndsWhenTheGridStepCannotMoveACoordinate) {
    PictureFixture f;
    f.UniformOnly();
    f.model.bounds = {1e20, 1e20 + 1e5, 1e20,
                      1e20 + 1e5}; // a step of 4000 is below one unit in the last place
    EXPECT_EQ(DrawSpeedVectors(f.ctx), PictureResult::Completed);
    EXPECT_EQ(f.surface.count(Kind::MoveTo), 4u); // one arrow: its tail, then the arrowhead's three moves
}

// The grid is evaluated once by the tracer's vector kernels, which round differently from the scalar ones
// in the last place: the arrows must stay on the same pixels, call for call, on the trajectory flows, the
// sample flows and the benchmark flows, on the plot window and on a 1920 x 1080 device.
TEST(DrawSpeedVectors, DrawsWhatTheScalarKernelsDrawOnTheSamplesAndBenchmarkFlows) {
    std::vector<test::TrajectoryFlow> flows = test::TrajectoryFlows();
    for (const test::TrajectoryFlow& flow : test::SampleAndBenchmarkFlows())
        flows.push_back(flow);
    for (const PixelPoint device : {PixelPoint{900, 600}, PixelPoint{1920, 1080}}) {
        for (const test::TrajectoryFlow& flow : flows) {
            PictureFixture f;
            flow.setUp(f);
            ViewTransform view;
            const ViewBounds b = f.model.bounds;
            FitView(view, f.model.bounds, device.x, device.y, b.xmin, b.ymin, b.xmax, b.ymax);
            RecordingSurface fast(device.x, device.y);
            RecordingSurface scalar(device.x, device.y);
            PictureContext fastCtx{f.model, view, fast, f.escape};
            PictureContext scalarCtx{f.model, view, scalar, f.escape};
            ASSERT_EQ(DrawSpeedVectors(fastCtx), ScalarSpeedVectors(scalarCtx)) << flow.name;
            const std::string where = flow.name + " on " + std::to_string(device.x);
            ASSERT_EQ(fast.ops().size(), scalar.ops().size()) << where;
            EXPECT_FALSE(fast.ops().empty()) << where;
            for (std::size_t i = 0; i < fast.ops().size(); ++i) {
                ASSERT_EQ(fast.ops()[i].kind, scalar.ops()[i].kind) << where << ", call " << i;
                ASSERT_EQ(fast.ops()[i].points, scalar.ops()[i].points) << where << ", call " << i;
                ASSERT_EQ(fast.ops()[i].pen, scalar.ops()[i].pen) << where << ", call " << i;
            }
        }
    }
}

// Both passes poll Escape at each of their points, in the same order as before: a press stops the picture
// after the same calls.
TEST(DrawSpeedVectors, EscapeStopsAfterTheSameCallsAsTheScalarPicture) {
    for (const long at : {1L, 200L, 417L, 418L, 600L}) {
        PictureFixture fast;
        fast.model = bench::MixedFlow(20);
        fast.Fit();
        fast.escape = ScriptedEscapePoll({at});
        PictureFixture scalar;
        scalar.model = fast.model;
        scalar.Fit();
        scalar.escape = ScriptedEscapePoll({at});
        EXPECT_EQ(DrawSpeedVectors(fast.ctx), ScalarSpeedVectors(scalar.ctx)) << at;
        EXPECT_EQ(fast.escape.polls(), scalar.escape.polls()) << at;
        ASSERT_EQ(fast.surface.ops().size(), scalar.surface.ops().size()) << at;
        for (std::size_t i = 0; i < fast.surface.ops().size(); ++i)
            ASSERT_EQ(fast.surface.ops()[i].points, scalar.surface.ops()[i].points) << at << ", call " << i;
    }
}

TEST(DrawSpeedVectors, EndsForASmallViewFarAboveTheOrigin) {
    PictureFixture f;
    f.UniformOnly();
    // Steps of 4e-5 still move the coordinates, but 1.1 Ymax lies 1e5 world units above the view.
    f.model.bounds = {1e6, 1e6 + 1e-3, 1e6, 1e6 + 1e-3};
    EXPECT_EQ(DrawSpeedVectors(f.ctx), PictureResult::Completed);
    const auto shafts = Shafts(f.surface);
    EXPECT_GE(shafts.size(), 25u * 15u); // the view itself is covered
    EXPECT_LE(shafts.size(), 26u * 31u); // and at most a view's height of rows above it
}
