// SPDX-License-Identifier: MIT
#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "model/kernels.h"
#include "support/watchdog_escape_poll.h"
#include "visual/picture_fixture.h"
#include "visual/plain_trace.h"
#include "visual/trajectory_flows.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

using namespace velkora;
using velkora::test::PictureFixture;
using velkora::test::PlainTrace;
using velkora::test::ScriptedEscapePoll;
using velkora::test::WatchdogEscapePoll;
using Kind = SurfaceOp::Kind;

namespace {

/// The shaft of a trajectory is every LineTo that continues the polyline: the path's window points must
/// appear in order as the ends of lines, after a MoveTo to the first one.
bool PictureFollowsPath(const PictureFixture& f, const std::vector<WorldPoint>& path) {
    const auto& ops = f.surface.ops();
    // A trajectory that took no step must leave the surface untouched, so an empty path matches
    // only an empty list of calls.
    if (path.empty()) return ops.empty();
    if (ops.front().kind != Kind::MoveTo || ops.front().points[0] != f.Pixel(path[0].x, path[0].y))
        return false;
    // Index of the path point still to be found; point 0 was matched by the MoveTo above. The scan
    // looks for a subsequence: arrowhead barbs lie between shaft lines and are passed over unless
    // they happen to end on the awaited pixel. A path of one point needs no line at all, since
    // next already equals its size.
    std::size_t next = 1;
    for (const SurfaceOp& op : ops) {
        if (next < path.size() && op.kind == Kind::LineTo &&
            op.points[1] == f.Pixel(path[next].x, path[next].y))
            ++next;
    }
    return next == path.size();
}

// Distance from the origin, which is where the sink test places its singularity.
double Distance(const WorldPoint& p) {
    return std::hypot(p.x, p.y);
}

} // namespace

// The interval is a count of steps between arrowheads and is not simply 1/dt: dt = 0.25 gives 5
// where 1/dt is 4, while dt = 0.2 gives 5 as well. Other tests build on two of these values: 5
// steps for dt = 0.2, and 1 for dt = 1.5, which puts a head on each step.
TEST(ArrowInterval, TruncatesTheExtendedQuotient) {
    const struct {
        double dt;
        long n;
    } cases[] = {{0.2, 5}, {0.25, 5}, {0.1, 10}, {0.5, 3}, {1.5, 1}, {1.0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ArrowInterval(c.dt), c.n) << c.dt;
}

TEST(EdgeSweeps, LeftEdgeStartsTwentyTrajectoriesThatCrossTheUniformFlow) {
    PictureFixture f;
    f.UniformOnly();
    TraceLog log;
    SweepVerticalEdge(f.ctx, false, false, &log);
    ASSERT_EQ(log.trajectories.size(), 20u);
    // Built from the same product and the same repeated addition as the sweep, so the start points
    // can be compared with exact equality. Computing -9.9 + i instead could round differently and
    // fail in the last place.
    double y = 0.99 * -10.0;
    for (const TrajectoryRecord& t : log.trajectories) {
        EXPECT_EQ(t.start.x, 0.99 * -15.0);
        EXPECT_EQ(t.start.y, y); // accumulated as the sweep accumulates it: -9.9, -8.9, ..., 9.1
        EXPECT_EQ(t.end, TrajectoryEnd::Left);
        // The view counts as left beyond 1.02 times the bounds, so x must pass 15.3. That is 30.15
        // units from -14.85, or 150.75 steps of 0.2, and step 151 is the first one outside.
        EXPECT_EQ(t.steps, 151); // 0.2 per step from -14.85 until beyond 15.3
        y += 1.0;
    }
    // The nineteen additions may each round, hence a tolerance here where the loop above compares
    // exactly.
    EXPECT_NEAR(log.trajectories.back().start.y, 9.1, 1e-12);
    // Per trajectory: one MoveTo and 150 lines, and 30 arrowheads of three moves and two lines.
    EXPECT_EQ(f.surface.count(Kind::MoveTo), 20u * (1 + 30 * 3));
    EXPECT_EQ(f.surface.count(Kind::LineTo), 20u * (150 + 30 * 2));
}

TEST(EdgeSweeps, RightEdgeTrajectoriesLeaveAfterTwoSegments) {
    PictureFixture f;
    f.UniformOnly();
    std::vector<WorldPoint> path;
    // The path holds the points reached by steps, not the start, so 14.85 is absent. 15.05 and
    // 15.25 are still within 15.3; 15.45 is outside, yet it is recorded and drawn before the
    // trajectory ends.
    EXPECT_EQ(TraceTrajectory(f.ctx, 14.85, 0.0, TraceMode::VerticalSweep, &path), TrajectoryEnd::Left);
    ASSERT_EQ(path.size(), 3u); // 15.05, 15.25, 15.45
    EXPECT_NEAR(path[2].x, 15.45, 1e-12);
    // Three points make one move and two lines. No arrowhead appears because three steps fall
    // short of the interval of five.
    EXPECT_EQ(f.surface.count(Kind::MoveTo), 1u);
    EXPECT_EQ(f.surface.count(Kind::LineTo), 2u);

    TraceLog log;
    // Both flags true select the right edge swept from the top down, the opposite of the false,
    // false sweep that climbs the left edge.
    SweepVerticalEdge(f.ctx, true, true, &log);
    ASSERT_EQ(log.trajectories.size(), 20u);
    EXPECT_EQ(log.trajectories.front().start.y, 9.9);
    for (const TrajectoryRecord& t : log.trajectories)
        EXPECT_EQ(t.steps, 3);
}

TEST(EdgeSweeps, HorizontalSweepsRunBothWays) {
    PictureFixture f;
    f.UniformOnly();
    f.model.uniform.angle = -HalfPi; // flowing down, so the top row crosses the view
    TraceLog top;
    // For horizontal edges false, false means the top edge from left to right. With a spacing of
    // 2, the 15th start is 13.15; the next would be 15.15, past the end at 14.85.
    SweepHorizontalEdge(f.ctx, false, false, &top);
    ASSERT_EQ(top.trajectories.size(), 15u); // -14.85, -12.85, ..., 13.15
    EXPECT_EQ(top.trajectories.front().start.x, -14.85);
    EXPECT_EQ(top.trajectories.front().start.y, 9.9);
    TraceLog bottom;
    // Both flags true give the bottom edge from right to left, so the x values must fall from the
    // first start to the last.
    SweepHorizontalEdge(f.ctx, true, true, &bottom);
    ASSERT_EQ(bottom.trajectories.size(), 15u);
    EXPECT_EQ(bottom.trajectories.front().start.x, 14.85);
    EXPECT_EQ(bottom.trajectories.front().start.y, -9.9);
    EXPECT_LT(bottom.trajectories.back().start.x, bottom.trajectories.front().start.x);
}

TEST(TraceTrajectory, SinkCapturesAtTheFirstStepBeginningInTheNearZone) {
    PictureFixture f;
    f.UniformOnly();
    // A Source with negative intensity acts as a sink. The start at x = -5 lies upstream, so both
    // the uniform flow and the sink carry the point along the axis towards the origin.
    f.Add(Source, 0.0, 0.0, -10.0);
    std::vector<WorldPoint> path;
    EXPECT_EQ(TraceTrajectory(f.ctx, -5.0, 0.0, TraceMode::FromPoint, &path), TrajectoryEnd::Captured);
    ASSERT_GE(path.size(), 2u);
    // The near zone reaches 1/80 of the view width, 30 / 80 = 0.375 here. It is tested where a
    // step begins, so the point that enters the zone is still recorded and drawn, and the
    // trajectory ends before the next step.
    EXPECT_LE(Distance(path.back()), 30.0 / 80.0);
    // Leaves out the last point, the only one allowed inside the zone. Writing i + 1 on the left
    // avoids the unsigned wrap that size() - 1 would give for an empty path.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        EXPECT_GT(Distance(path[i]), 30.0 / 80.0);
    EXPECT_TRUE(PictureFollowsPath(f, path));
}

TEST(TraceTrajectory, ReportsExactlyThePointsItDraws) {
    PictureFixture f;
    f.UniformOnly();
    f.Add(Source, 2.0, 1.0, 5.0);
    f.Add(Vortex, -3.0, -1.0, 4.0);
    f.Add(Dipole, 5.0, -4.0, 3.0);
    std::vector<WorldPoint> path;
    long steps = 0;
    const TrajectoryEnd end = TraceTrajectory(f.ctx, -12.0, 0.7, TraceMode::FromPoint, &path, &steps);
    EXPECT_EQ(end, TrajectoryEnd::Left);
    // A trajectory that leaves the view records the point of its final step too, so the path
    // length and the step count agree.
    EXPECT_EQ(static_cast<long>(path.size()), steps);
    // Keeps the comparison below from passing on a path too short to have met the three
    // singularities.
    EXPECT_GT(path.size(), 50u);
    EXPECT_TRUE(PictureFollowsPath(f, path));
}

TEST(TraceTrajectory, EndsForEachReason) {
    // One row per way a trajectory can end. The setUp lambdas capture nothing, which lets them
    // convert to plain function pointers; whatever they change must therefore go through the
    // fixture they are given.
    struct Case {
        const char* name;
        void (*setUp)(PictureFixture&);
        WorldPoint start;
        TrajectoryEnd end;
        long steps; // -1: not checked
    };
    // The step length scales with the speed, which is what makes the limit case work: at speed
    // 1e-4 and dt = 0.2 a step covers 2e-5, so 10001 steps move the point only about 0.2 from the
    // centre, far from the edge at 15.3. The first case starts at 15.45, already outside, and so
    // ends with no step.
    const Case cases[] = {
        {"outside 1.02 x bounds",
         [](PictureFixture& f) { f.UniformOnly(); },
         {1.03 * 15.0, 0.0},
         TrajectoryEnd::Left,
         0},
        {"a creeping flow runs into the step limit",
         [](PictureFixture& f) { f.UniformOnly(1e-4); },
         {0.0, 0.0},
         TrajectoryEnd::Limit,
         10001},
        {"stagnation point of a source in a uniform flow",
         [](PictureFixture& f) {
             f.UniformOnly();
             // The intensity divided by 2 pi r gives the radial speed, so an intensity of 2 pi
             // yields exactly 1 at r = 1. On the upstream side this opposes the uniform flow.
             f.Add(Source, 0.0, 0.0, TwoPi); // u = -1 at (-1, 0) cancels U = 1 exactly
         },
         {-1.0, 0.0},
         TrajectoryEnd::Stagnation,
         0},
        {"still fluid without singularities",
         [](PictureFixture& f) { f.UniformOnly(0.0); },
         {1.0, 1.0},
         TrajectoryEnd::Stagnation,
         0},
        {"dt = 0",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.model.plot.dt = 0.0;
         },
         {0.0, 0.0},
         TrajectoryEnd::NoStep,
         0},
        {"negative dt",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.model.plot.dt = -0.2;
         },
         {0.0, 0.0},
         TrajectoryEnd::NoStep,
         0},
        {"centre marker at a source's very centre",
         [](PictureFixture& f) {
             // With x running from 0 to 30, both the width W and Xmax are 30, so both quotients
             // are 0.3. The default view is symmetric about 0, where W is twice Xmax and the two
             // would differ.
             f.model.bounds = {0.0, 30.0, 0.0, 20.0}; // W/100 equals the centre distance Xmax/100
             f.Fit();
             f.UniformOnly();
             f.Add(Source, 10.0, 10.0, 1.0);
         },
         {10.0, 10.0},
         TrajectoryEnd::Centre,
         0},
    };
    for (const Case& c : cases) {
        PictureFixture f;
        c.setUp(f);
        // Starts at a value no trajectory reports, so a call that failed to set the count could
        // not pass as zero steps.
        long steps = -1;
        EXPECT_EQ(TraceTrajectory(f.ctx, c.start.x, c.start.y, TraceMode::FromPoint, nullptr, &steps), c.end)
            << c.name;
        if (c.steps >= 0) {
            EXPECT_EQ(steps, c.steps) << c.name;
        }
        // The first MoveTo belongs to the first completed step, not to the start point. A
        // trajectory that ends before that step must therefore leave no call, not even a pen move.
        if (c.steps == 0) {
            EXPECT_TRUE(f.surface.ops().empty()) << c.name;
        }
    }
}

TEST(TraceTrajectory, LargeDtPutsAnArrowheadOnEverySegment) {
    PictureFixture f;
    f.UniformOnly();
    f.model.plot.dt = 1.5;
    std::vector<WorldPoint> path;
    EXPECT_EQ(TraceTrajectory(f.ctx, -10.0, 2.0, TraceMode::FromPoint, &path), TrajectoryEnd::Left);
    // After 16 steps x is 14.0, still inside; step 17 reaches 15.5 and leaves.
    ASSERT_EQ(path.size(), 17u); // 1.5 per step from -10 until beyond 15.3
    const auto& ops = f.surface.ops();
    // The first step only moves the pen, and its arrowhead follows at once.
    ASSERT_GE(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, Kind::MoveTo);
    EXPECT_EQ(ops[1].kind, Kind::MoveTo);
    EXPECT_EQ(ops[1].points[0], f.Pixel(path[0].x, path[0].y));
    EXPECT_EQ(ops[2].kind, Kind::LineTo);
    // 16 shaft lines and 34 barbs make 50. Each arrowhead also brings three moves, so the moves
    // come to 1 + 51 = 52.
    EXPECT_EQ(f.surface.count(Kind::LineTo), (17u - 1u) + 17u * 2u);
    EXPECT_EQ(f.surface.count(Kind::MoveTo), 1u + 17u * 3u);
}

TEST(DrawArrowhead, BarbsPointBackwardsAtTheTip) {
    PictureFixture f; // 900 wide: barbs 6 pixels long
    DrawArrowhead(f.surface, f.view, 0.0, 0.0, 1.0, 0.0, 0.7853981633974483);
    const PixelPoint tip = f.Pixel(1.0, 0.0);
    const auto lines = f.surface.opsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // L = 6, theta = pi: cos(pi +- pi/4) = -0.707 -> -4, sin -> -4 and +4 (truncated toward zero).
    EXPECT_EQ(lines[0].points[1], (PixelPoint{tip.x - 4, tip.y - 4}));
    EXPECT_EQ(lines[1].points[1], (PixelPoint{tip.x - 4, tip.y + 4}));
    // The pen has to finish on the tip, because the next shaft segment is a bare LineTo that
    // continues from the current position. Left on a barb, it would draw the shaft from there.
    EXPECT_EQ(f.surface.currentPosition(), tip);

    f.surface.clearOps();
    DrawArrowhead(f.surface, f.view, 0.0, 0.0, 0.0, 1.0, 0.7853981633974483); // straight up
    const PixelPoint up = f.Pixel(0.0, 1.0);
    // Window y grows downwards, so barbs trailing below an upward tip have the larger y.
    for (const SurfaceOp& l : f.surface.opsOf(Kind::LineTo))
        EXPECT_GT(l.points[1].y, up.y);
}

// Converting an infinite or NaN double to an int pixel is undefined in C++, so such a head must be
// rejected before the first MoveTo. A NaN tail or half-angle leaves the tip finite but gives the
// barbs no direction; the arrowhead is then dropped whole rather than drawn in part.
TEST(DrawArrowhead, DrawsNothingForAHeadOrAngleWithoutAFiniteValue) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    const struct {
        const char* name;
        double x0, y0, x1, y1, a;
    } cases[] = {
        {"head at x = inf", 0.0, 0.0, inf, 1.0, 0.7853981633974483},
        {"head at y = -inf", 0.0, 0.0, 1.0, -inf, 0.7853981633974483},
        {"NaN head", 0.0, 0.0, nan, nan, 0.7853981633974483},
        {"NaN tail gives no direction", nan, 0.0, 1.0, 1.0, 0.7853981633974483},
        {"NaN half-angle", 0.0, 0.0, 1.0, 1.0, nan},
    };
    for (const auto& c : cases) {
        PictureFixture f;
        DrawArrowhead(f.surface, f.view, c.x0, c.y0, c.x1, c.y1, c.a);
        EXPECT_TRUE(f.surface.ops().empty()) << c.name;
    }
}

// Counts the start points placed on rings around singularities. Eligibility depends on kind, on
// the sign of a source's intensity, and for a vortex on what else moves the fluid. The number per
// ring also varies: the row with nine singularities gets 10 each, the rows with one or two get 25.
TEST(TraceAroundSingularities, RingCountsFollowEligibility) {
    struct Case {
        const char* name;
        void (*setUp)(PictureFixture&);
        std::size_t starts;
    };
    const Case cases[] = {
        {"nine singularities: ten each for the seven eligible",
         [](PictureFixture& f) {
             f.UniformOnly();
             const double xs[] = {-12, -9, -6, -3, 0, 3, 6, 9, 12};
             // Paired by index with xs and q. The fourth and fifth sources have negative intensity
             // and drop out as sinks, leaving 3 sources, 2 vortices and 2 dipoles: 7 rings of 10
             // starts. The vortex of intensity -1 stays, since its sign only sets the sense of
             // rotation.
             const std::int16_t kinds[] = {Source, Source, Source, Source, Source,
                                           Vortex, Vortex, Dipole, Dipole};
             const double q[] = {1, 2, 3, -1, -2, 1, -1, 1, 1};
             for (int i = 0; i < 9; ++i)
                 f.Add(kinds[i], xs[i], 5.0, q[i]);
         },
         70},
        {"a sink gets none",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Source, 0, 0, -1);
         },
         0},
        {"a lone vortex in still fluid gets none",
         [](PictureFixture& f) {
             // A vortex alone turns the fluid on closed circles about its centre, so all starts on
             // one ring would follow the same circle.
             f.UniformOnly(0.0);
             f.Add(Vortex, 0, 0, 3);
         },
         0},
        {"a lone vortex in a uniform flow gets 25",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Vortex, 0, 0, 3);
         },
         25},
        {"a vortex beside a sink in still fluid gets 25",
         [](PictureFixture& f) {
             f.UniformOnly(0.0);
             f.Add(Vortex, 0, 0, 3);
             // The sink has no ring of its own, yet its presence makes the vortex eligible: the 25
             // starts all belong to the vortex.
             f.Add(Source, 5, 5, -1);
         },
         25},
        {"a source of intensity 0 gets none",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Source, 0, 0, 0);
         },
         0},
        {"switched off",
         [](PictureFixture& f) {
             f.UniformOnly();
             // This source would be eligible, so the count of zero comes from the switch alone.
             f.Add(Source, 0, 0, 1);
             f.model.drawOptions.aroundSingularity = 0;
         },
         0},
    };
    for (const Case& c : cases) {
        PictureFixture f;
        c.setUp(f);
        TraceLog log;
        TraceAroundSingularities(f.ctx, &log);
        EXPECT_EQ(log.trajectories.size(), c.starts) << c.name;
    }

    PictureFixture f;
    f.UniformOnly();
    // Placed off the origin so that the check below shows the ring to be centred on the
    // singularity and not on the view.
    f.Add(Dipole, 1.0, 2.0, 1.0);
    TraceLog log;
    TraceAroundSingularities(f.ctx, &log);
    ASSERT_EQ(log.trajectories.size(), 25u);
    for (const TrajectoryRecord& t : log.trajectories)
        EXPECT_NEAR(std::hypot(t.start.x - 1.0, t.start.y - 2.0), 0.6, 1e-12);
    // The 25th angle lies just below 2 pi: its start point coincides with the first within rounding.
    EXPECT_NEAR(log.trajectories[24].start.x, log.trajectories[0].start.x, 1e-12);
    EXPECT_NEAR(log.trajectories[24].start.y, log.trajectories[0].start.y, 1e-12);
}

TEST(EdgeSweeps, EscapeEndsOneTrajectoryAndTheSweepGoesOn) {
    PictureFixture f;
    f.UniformOnly();
    // The tenth poll reports Escape. Each step is preceded by one poll, so nine steps are complete
    // when the trajectory ends. The press is used up there, and the later trajectories run their
    // full 151 steps.
    f.escape = ScriptedEscapePoll({10});
    TraceLog log;
    SweepVerticalEdge(f.ctx, false, false, &log);
    ASSERT_EQ(log.trajectories.size(), 20u);
    EXPECT_EQ(log.trajectories[0].end, TrajectoryEnd::Escape);
    EXPECT_EQ(log.trajectories[0].steps, 9);
    for (std::size_t i = 1; i < 20; ++i) {
        EXPECT_EQ(log.trajectories[i].end, TrajectoryEnd::Left);
        EXPECT_EQ(log.trajectories[i].steps, 151);
    }

    // Held down, every remaining trajectory ends at its first step, and the sweep still finishes.
    PictureFixture held;
    held.UniformOnly();
    // Held from poll 303 onwards. The first two trajectories use 2 * 151 = 302 polls, so the third
    // one meets the held key at its first poll, before any step.
    held.escape = ScriptedEscapePoll({}, 151 * 2 + 1);
    TraceLog heldLog;
    SweepVerticalEdge(held.ctx, false, false, &heldLog);
    ASSERT_EQ(heldLog.trajectories.size(), 20u);
    EXPECT_EQ(heldLog.trajectories[1].end, TrajectoryEnd::Left);
    for (std::size_t i = 2; i < 20; ++i) {
        EXPECT_EQ(heldLog.trajectories[i].end, TrajectoryEnd::Escape);
        EXPECT_EQ(heldLog.trajectories[i].steps, 0);
    }
}

TEST(EdgeSweeps, SpacingsThatCannotAdvanceStartOneTrajectory) {
    // Adding 0 never reaches the far end of the edge, a negative spacing moves away from it, and
    // NaN makes each comparison false. A sweep must still trace its first start and then finish.
    const struct {
        const char* name;
        double dx, dy;
    } cases[] = {{"dx = 0, dy = 0", 0.0, 0.0},
                 {"negative spacings", -1.0, -2.0},
                 {"NaN spacings", std::nan(""), std::nan("")}};
    for (const auto& c : cases) {
        PictureFixture f;
        f.UniformOnly();
        f.model.plot.dx = c.dx;
        f.model.plot.dy = c.dy;
        for (const bool reverse : {false, true}) {
            TraceLog log;
            SweepVerticalEdge(f.ctx, reverse, reverse, &log);
            // Both sweeps append to the same log, so the total of 2 is one start from each.
            SweepHorizontalEdge(f.ctx, reverse, reverse, &log);
            EXPECT_EQ(log.trajectories.size(), 2u) << c.name;
        }
    }
}

TEST(EdgeSweeps, SpacingsBelowOnePixelStartOnePointPerPixel) {
    // The start view in 900 x 600 pixels: 30 pixels per unit both ways, so a pixel is 1/30 of a unit. The
    // vertical edges run from -9.9 to 9.9 (594 pixels), the horizontal ones from -14.85 to 14.85 (891).
    const struct {
        const char* name;
        // The tiny spacings differ in kind. 1e-12 does advance, but would need about 2e13 starts
        // for the 19.8 units of a vertical edge. 1e-300 is positive, yet adding it to -9.9 changes
        // nothing in double precision, so a test for a positive spacing alone would not end the
        // sweep.
        double spacing;
    } cases[] = {{"1e-12", 1e-12}, {"1e-300", 1e-300}, {"half a pixel", 1.0 / 60.0}};
    for (const auto& c : cases) {
        PictureFixture f;
        f.UniformOnly(0.0); // still fluid: each trajectory ends at once, only the start points matter
        f.model.plot.dx = c.spacing;
        f.model.plot.dy = c.spacing;
        // One poll per trajectory: far more than the pixels, far fewer than a runaway sweep needs.
        WatchdogEscapePoll escape(100000);
        // A context of its own is needed to put the watchdog in place of the fixture's escape
        // poll; model, view and surface stay the fixture's.
        PictureContext ctx{f.model, f.view, f.surface, escape};
        for (const bool reverse : {false, true}) {
            TraceLog vertical;
            ASSERT_NO_THROW(SweepVerticalEdge(ctx, reverse, reverse, &vertical)) << c.name;
            // 19.8 units at 30 pixels each are 594 intervals and so 595 starts, with one either
            // way left to rounding. Being an ASSERT, it also protects the access to element 1
            // below. The horizontal edge has 29.7 * 30 = 891 intervals, hence 892 starts give or
            // take one.
            ASSERT_GE(vertical.trajectories.size(), 594u) << c.name;
            EXPECT_LE(vertical.trajectories.size(), 596u) << c.name;
            // The absolute value covers both directions, as the reversed sweep steps downwards.
            EXPECT_NEAR(std::fabs(vertical.trajectories[1].start.y - vertical.trajectories[0].start.y),
                        1.0 / 30.0, 1e-12)
                << c.name;
            TraceLog horizontal;
            ASSERT_NO_THROW(SweepHorizontalEdge(ctx, reverse, reverse, &horizontal)) << c.name;
            EXPECT_GE(horizontal.trajectories.size(), 891u) << c.name;
            EXPECT_LE(horizontal.trajectories.size(), 893u) << c.name;
        }
    }
}

TEST(EdgeSweeps, SpacingsOfAPixelOrMoreAreKeptExactly) {
    // Exactly one pixel, and a little more: the start points are those of the plain rule, by repeated
    // addition from 0.99 Ymin.
    for (const double dy : {1.0 / 30.0, 0.05, 1.0}) {
        PictureFixture f;
        f.UniformOnly(0.0); // still fluid: each trajectory ends at once, only the start points matter
        f.model.plot.dy = dy;
        TraceLog log;
        SweepVerticalEdge(f.ctx, false, false, &log);
        std::vector<double> expected;
        // Whether a point close to 9.9 is still included depends on the accumulated rounding, so
        // the expected list runs the same additions and the same inclusive comparison instead of
        // computing a count.
        for (double y = 0.99 * -10.0; y <= 0.99 * 10.0; y += dy)
            expected.push_back(y);
        ASSERT_EQ(log.trajectories.size(), expected.size()) << dy;
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(log.trajectories[i].start.y, expected[i]) << dy;
    }
}

TEST(TrajectoryPicture, RunsTheEnabledSweepsInOrderWithTheirPensAndRestoresThePen) {
    PictureFixture f;
    f.UniformOnly();
    f.Add(Source, 0.0, 0.0, 2.0);
    f.model.drawOptions = {1, 1, 0, 1, 1}; // top edge off
    f.model.drawColors.flowLines = 0x123456;
    f.model.drawColors.aroundSingularity = 0x654321;
    // Selects a pen that differs from both drawing pens, so finding it again at the end shows that
    // it was restored and not merely left in place.
    f.surface.selectPen(Pen::Null());
    TraceLog log;
    (void)DrawTrajectoryPicture(f.ctx, &log);
    // Left edge (20), right edge (20), bottom edge (15), then the ring (25).
    ASSERT_EQ(log.trajectories.size(), 80u);
    EXPECT_EQ(log.trajectories[0].start.x, -14.85);
    EXPECT_EQ(log.trajectories[20].start.x, 14.85);
    EXPECT_EQ(log.trajectories[40].start.y, -9.9);
    EXPECT_EQ(log.trajectories[40].start.x, 14.85);
    // The ring of the source at the origin begins at angle 0, so its first start is (0.6, 0).
    EXPECT_NEAR(log.trajectories[55].start.x, 0.6, 1e-12);
    for (const SurfaceOp& op : f.surface.opsOf(Kind::LineTo)) {
        EXPECT_TRUE(op.pen == Pen::Solid(0x123456) || op.pen == Pen::Solid(0x654321));
    }
    // The ring is drawn last, so the final line must carry its colour; a pen left over from the
    // edge sweeps would fail here.
    EXPECT_EQ(f.surface.opsOf(Kind::LineTo).back().pen, Pen::Solid(0x654321));
    EXPECT_EQ(f.surface.pen(), Pen::Null());
}

/// A trajectory drawn from the plain rule's points as the tracer draws its own: the polyline from the first
/// step's point, an arrowhead every ArrowInterval steps.
void DrawPlainTrajectory(Surface& surface, const ViewTransform& view, const FlowModel& m, WorldPoint start,
                         const std::vector<WorldPoint>& path) {
    const long n = ArrowInterval(m.plot.dt);
    // Tail of the next arrowhead. It begins at the start point, which is not drawn itself, so that
    // an interval of 1 still gives the head on the first step a direction.
    WorldPoint previous = start;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const int x = WorldToWindowX(view, path[i].x);
        const int y = WorldToWindowY(view, path[i].y);
        if (i == 0) {
            surface.moveTo(x, y);
        } else {
            surface.lineTo(x, y);
        }
        // Steps count from 1 while i counts from 0: with n = 5 the heads fall on i = 4, 9, 14. The
        // head comes after its segment and ends with the pen on the tip, from which the next
        // lineTo continues.
        if ((static_cast<long>(i) + 1) % n == 0)
            DrawArrowhead(surface, view, previous.x, previous.y, path[i].x, path[i].y, Pi / 4.0);
        previous = path[i];
    }
}

// The tracer's vector kernels round differently from the record-by-record ones in the last place: every
// trajectory must still end the same way after the same steps and draw the same calls (every step on the
// same pixel, every arrowhead the same), each point within a hair of the plain rule's, on the trajectory
// flows, the sample flows and the benchmark flows, on the plot window and on a 1920 x 1080 device. A
// trajectory that starts on the x axis of a mirror-symmetric flow runs along the dividing streamline into
// a stagnation point, where rounding noise in the crosswise velocity decides on which side it leaves: there
// both rules only have to leave the view alike.
TEST(TraceTrajectory, StepsAreThoseOfThePlainRecordByRecordRuleOnTheSamePixels) {
    std::vector<test::TrajectoryFlow> flows = test::TrajectoryFlows();
    for (const test::TrajectoryFlow& flow : test::SampleAndBenchmarkFlows())
        flows.push_back(flow);
    struct Device {
        int width;
        int height;
    };
    for (const Device device : {Device{900, 600}, Device{1920, 1080}}) {
        for (const test::TrajectoryFlow& flow : flows) {
            PictureFixture f;
            flow.setUp(f);
            // The fixture's own surface and view are set aside, because the device size varies
            // here. The view is fitted again to the flow's bounds after setUp, which may have
            // changed them.
            RecordingSurface surface(device.width, device.height);
            ViewTransform view;
            const ViewBounds b = f.model.bounds;
            FitView(view, f.model.bounds, device.width, device.height, b.xmin, b.ymin, b.xmax, b.ymax);
            PictureContext ctx{f.model, view, surface, f.escape};
            // Collects the left edge upwards, the bottom edge from right to left, the rings, and
            // one interior point lying on neither axis. Each start carries its own trace mode,
            // which is passed to both tracers.
            std::vector<TrajectoryStart> starts;
            AppendVerticalEdgeStarts(f.model, view, false, false, starts);
            AppendHorizontalEdgeStarts(f.model, view, true, true, starts);
            AppendRingStarts(f.model, starts);
            starts.push_back({{0.37, -0.41}, TraceMode::FromPoint});
            const double width = b.xmax - b.xmin;
            for (const TrajectoryStart& s : starts) {
                const std::string where = flow.name + " on " + std::to_string(device.width) + " from " +
                                          std::to_string(s.point.x) + "," + std::to_string(s.point.y);
                std::vector<WorldPoint> expected;
                long expectedSteps = 0;
                const TrajectoryEnd expectedEnd =
                    PlainTrace(f.model, s.point.x, s.point.y, s.mode, expected, expectedSteps);
                std::vector<WorldPoint> path;
                long steps = -1;
                surface.clearOps();
                const TrajectoryEnd end = TraceTrajectory(ctx, s.point.x, s.point.y, s.mode, &path, &steps);
                EXPECT_EQ(end, expectedEnd) << where;
                // Only the way of ending is compared for these starts. The limit scales with the
                // view: for a width of 30 it is 3e-11.
                if (std::fabs(s.point.y) < 1e-12 * width) continue; // on the axis: see above
                EXPECT_EQ(steps, expectedSteps) << where;
                RecordingSurface reference(device.width, device.height);
                DrawPlainTrajectory(reference, view, f.model, s.point, expected);
                // Sizes are asserted before the loop because it indexes both lists. Kind and
                // pixels are then compared exactly, while the world points further down are
                // allowed the small difference in rounding.
                ASSERT_EQ(surface.ops().size(), reference.ops().size()) << where;
                for (std::size_t i = 0; i < surface.ops().size(); ++i) {
                    ASSERT_EQ(surface.ops()[i].kind, reference.ops()[i].kind) << where << ", call " << i;
                    ASSERT_EQ(surface.ops()[i].points, reference.ops()[i].points) << where << ", call " << i;
                }
                ASSERT_EQ(path.size(), expected.size()) << where;
                for (std::size_t i = 0; i < path.size(); ++i) {
                    const double off = std::hypot(path[i].x - expected[i].x, path[i].y - expected[i].y);
                    ASSERT_LE(off, 1e-12 * width) << where << ", step " << i + 1;
                }
            }
        }
    }
}

// The bound lets a test of sqrt(d2) <= d be replaced by d2 <= bound with the same answer for each
// double d2, which saves the root. Plain d * d will not do: it can round to the wrong side,
// underflow or overflow. For d = 1.4e154 the square is infinite, while the right bound is the
// largest finite double, whose root is about 1.34e154.
TEST(SquaredDistanceBound, IsTheLastSquareWhoseRootStaysWithinTheDistance) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> distances = {0.0,
                                     1e-300,
                                     5e-324,
                                     1e-160,
                                     0.375,
                                     0.3,
                                     1.0 / 3.0,
                                     2.0,
                                     1e154,
                                     1.4e154,
                                     std::numeric_limits<double>::max()};
    // Adds 1999 distances with varied mantissas and binary exponents from -20 to 19, divided by 80
    // like the near-zone radius, so that many roundings of the square are met.
    for (int i = 1; i < 2000; ++i)
        distances.push_back(std::ldexp(1.0 + i / 2048.0, i % 40 - 20) / 80.0);
    for (const double d : distances) {
        const double t = SquaredDistanceBound(d);
        ASSERT_LE(std::sqrt(t), d) << d;
        ASSERT_GT(std::sqrt(std::nextafter(t, inf)), d) << d;
        // Probes both sides of the boundary, where an error of one unit in the last place would
        // show, and the plain square as well. For a bound of 0 the step towards 0 stays at 0.
        for (const double d2 : {t, std::nextafter(t, inf), std::nextafter(t, 0.0), d * d}) {
            ASSERT_EQ(std::sqrt(d2) <= d, d2 <= t) << d << " " << d2;
        }
    }
    // Infinity is checked apart from the loop, since no larger double exists for the step above
    // the bound.
    EXPECT_EQ(SquaredDistanceBound(inf), inf);
    EXPECT_TRUE(std::isnan(SquaredDistanceBound(std::nan(""))));
    // No root is as small as a negative distance, so not even a square of 0 may pass.
    EXPECT_FALSE(0.0 <= SquaredDistanceBound(-0.5));
    EXPECT_TRUE(0.0 <= SquaredDistanceBound(-0.0)); // sqrt(0) <= -0 holds as well
}

TEST(RecordTrajectory, RecordsPollsAndCallsAndStopsAtTheNextPollOnceAbandoned) {
    PictureFixture f;
    f.UniformOnly();
    TrajectoryScratch scratch(f.model.table);
    TrajectoryRecording r;
    // Records the polls and drawing calls into r in the order they happen instead of drawing on a
    // surface. This is the same kind of crossing as in the left edge sweep, with 151 steps.
    RecordTrajectory(f.model, f.view, 900, scratch, -14.85, 0.0, TraceMode::VerticalSweep, r);
    EXPECT_EQ(r.end, TrajectoryEnd::Left);
    EXPECT_EQ(r.steps, 151);
    // One poll precedes each step. The trajectory ends once step 151 has left the view, with no
    // further poll.
    const auto polls = std::count(r.ops.begin(), r.ops.end(), TraceOp{TraceOp::Kind::Poll, 0, 0});
    EXPECT_EQ(polls, 151);
    // 151 + 1 + 150 + 150 = 452 entries; an arrowhead takes five, three moves and two lines.
    ASSERT_EQ(r.ops.size(), 151u + 1u + 150u + 30u * 5u); // polls, the first move, the shaft, 30 arrowheads
    EXPECT_EQ(r.ops[0].kind, TraceOp::Kind::Poll);
    EXPECT_EQ(r.ops[1].kind, TraceOp::Kind::MoveTo);

    // Refilled for the next trajectory; abandoned, it ends at its first poll.
    const std::atomic<bool> abandon{true};
    // The recording is reused, and its earlier 452 entries must be gone for the size check below
    // to hold. The flag is already set, so the poll is recorded and the trajectory ends there as
    // an Escape, before any step or drawing call.
    RecordTrajectory(f.model, f.view, 900, scratch, -14.85, 0.0, TraceMode::VerticalSweep, r, &abandon);
    EXPECT_EQ(r.end, TrajectoryEnd::Escape);
    EXPECT_EQ(r.steps, 0);
    ASSERT_EQ(r.ops.size(), 1u);
    EXPECT_EQ(r.ops[0].kind, TraceOp::Kind::Poll);
}
