// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "analysis/circulation.h"
#include "analysis/probe_velocity.h"
#include "model/kernels.h"
#include "support/scripted_escape_poll.h"

using namespace velkora;

namespace {

FlowModel WithRecords(std::initializer_list<Singularity> records, UniformFlow uniform = {}) {
    FlowModel m;
    m.uniform = uniform;
    for (const Singularity& s : records)
        EXPECT_EQ(AppendSingularity(m.table, s.kind, s.x, s.y, s.intensity), AppendResult::Appended);
    return m;
}

Singularity Record(std::int16_t kind, double x, double y, double intensity) {
    return {kind, x, y, intensity, 0};
}

} // namespace

TEST(ProbeVelocity, UnknownKindCountsAsSource) {
    const FlowModel unknown = WithRecords({Record(307, 1.0, -2.0, 3.0)}, {0.5, 0.25});
    const FlowModel source = WithRecords({Record(Source, 1.0, -2.0, 3.0)}, {0.5, 0.25});
    const Velocity a = ProbeVelocityAt(unknown, 2.5, 0.75);
    const Velocity b = ProbeVelocityAt(source, 2.5, 0.75);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.v, b.v);
    // The model's own sum leaves such a record out; the analysis tools must not.
    EXPECT_NE(a.u, VelocityAt(unknown, 2.5, 0.75, KernelSet::Probe).u);
    // Known kinds are the probe superposition itself.
    const FlowModel mixed = WithRecords(
        {Record(Vortex, 0, 1, 2), Record(Dipole, -1, 0, 1), Record(Source, 2, 2, -1)}, {1.0, 0.3});
    const Velocity c = ProbeVelocityAt(mixed, 0.4, -0.7);
    const Velocity d = VelocityAt(mixed, 0.4, -0.7, KernelSet::Probe);
    EXPECT_EQ(c.u, d.u);
    EXPECT_EQ(c.v, d.v);
}

// Analytic reference values: the circulation of a vortex, zero for sources, sinks, dipoles and a uniform
// flow. The rectangle walks clockwise and the ellipse counter-clockwise, hence the opposite signs.
TEST(ContourCirculation, AnalyticValuesForBothShapes) {
    const double g = 2.5;
    const ContourBox box = ContourBoxFromCorners(-3.0, -2.0, 4.0, 2.5);
    struct Case {
        const char* name;
        FlowModel model;
        double rectangle;
        double ellipse;
    } cases[] = {
        {"vortex inside", WithRecords({Record(Vortex, 0.3, 0.2, g)}), -g, g},
        {"vortex of the other sense", WithRecords({Record(Vortex, -1.0, 1.0, -g)}), g, -g},
        {"vortex outside", WithRecords({Record(Vortex, 6.0, 0.0, g)}), 0.0, 0.0},
        {"sources and sinks only",
         WithRecords({Record(Source, 0.5, 0.5, 3.0), Record(Source, -1.0, -0.5, -2.0)}), 0.0, 0.0},
        {"dipole inside", WithRecords({Record(Dipole, 0.2, -0.1, 1.5)}), 0.0, 0.0},
        {"uniform flow alone", WithRecords({}, {1.5, 0.7}), 0.0, 0.0},
        {"vortex in a uniform flow", WithRecords({Record(Vortex, 0.0, 0.0, g)}, {2.0, 0.0}), -g, g},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rect = ContourCirculation(c.model, box, RectangularContour, DefaultCirculationPointCount);
        const auto ellipse =
            ContourCirculation(c.model, box, EllipticalContour, DefaultCirculationPointCount);
        ASSERT_TRUE(rect.has_value());
        ASSERT_TRUE(ellipse.has_value());
        EXPECT_NEAR(*rect, c.rectangle, 0.02);
        EXPECT_NEAR(*ellipse, c.ellipse, 0.02);
    }
}

// The walk itself on a box whose steps add exactly: each side's end is reached exactly and sampled, and
// every corner is sampled again as the first point of the next side.
TEST(ContourCirculation, RectangleSamplesEndsAndCornersTwice) {
    const FlowModel m =
        WithRecords({Record(Source, 0.3, 0.2, -1.0), Record(Vortex, -0.4, 0.1, 2.0)}, {0.5, 0.2});
    const ContourBox box{-1.0, -1.0, 1.0, 1.0}; // N = 2: step 1 along every side
    auto u = [&](double x, double y) { return ProbeVelocityAt(m, x, y).u; };
    auto v = [&](double x, double y) { return ProbeVelocityAt(m, x, y).v; };
    const double top = u(-1, 1) + u(0, 1) + u(1, 1);
    const double right = v(1, 1) + v(1, 0) + v(1, -1);
    const double bottom = u(1, -1) + u(0, -1) + u(-1, -1);
    const double left = v(-1, -1) + v(-1, 0) + v(-1, 1);
    const auto gamma = ContourCirculation(m, box, RectangularContour, 2);
    ASSERT_TRUE(gamma.has_value());
    EXPECT_NEAR(*gamma, top - right - bottom + left, 1e-12);
}

// Four parameter steps on the unit circle around a vortex: three chords of length sqrt 2 carry the
// tangential speed G / 2 pi; the chord back to the start is not added.
TEST(ContourCirculation, EllipseAddsNoClosingChord) {
    const double g = 3.0;
    const FlowModel m = WithRecords({Record(Vortex, 0.0, 0.0, g)});
    const auto gamma = ContourCirculation(m, ContourBox{-1.0, -1.0, 1.0, 1.0}, EllipticalContour, 4);
    ASSERT_TRUE(gamma.has_value());
    EXPECT_NEAR(*gamma, 3.0 * std::sqrt(2.0) * g / TwoPi, 1e-12);
    // One point only: its chord is 0.
    EXPECT_EQ(ContourCirculation(m, ContourBox{-1.0, -1.0, 1.0, 1.0}, EllipticalContour, 1), 0.0);
}

TEST(ContourCirculation, FewPointsAreVisiblyCoarser) {
    // A vortex off the box's centre and a source nearby: the coarse walk misses the value clearly.
    const double g = 1.0;
    const FlowModel m = WithRecords({Record(Vortex, 1.0, 0.5, g), Record(Source, -1.0, -0.5, 2.0)});
    const ContourBox box{-2.0, -1.5, 2.5, 1.5};
    for (const std::int16_t shape : {RectangularContour, EllipticalContour}) {
        SCOPED_TRACE(shape);
        const double expected = shape == RectangularContour ? -g : g;
        const double coarse = *ContourCirculation(m, box, shape, 10);
        const double fine = *ContourCirculation(m, box, shape, 1000);
        EXPECT_NEAR(fine, expected, 0.01);
        EXPECT_GT(std::fabs(coarse - expected), 0.05);
        EXPECT_GT(std::fabs(coarse - expected), 10.0 * std::fabs(fine - expected));
    }
}

TEST(ContourCirculation, EitherCornerGivesTheSameBoxAndResult) {
    const FlowModel m =
        WithRecords({Record(Vortex, 0.5, -0.5, 1.7), Record(Source, -0.3, 0.4, 1.0)}, {1.0, 0.4});
    ViewTransform view;
    ViewBounds bounds;
    FitView(view, bounds, 900, 600, -15, -10, 15, 10);
    const PixelPoint upperLeft{380, 240};
    const PixelPoint lowerRight{520, 350};
    const PixelPoint lowerLeft{380, 350};
    const PixelPoint upperRight{520, 240};
    const PixelRect box = ContourPixelBox(upperLeft, lowerRight);
    EXPECT_EQ(box, (PixelRect{380, 240, 520, 350}));
    EXPECT_EQ(ContourPixelBox(lowerRight, upperLeft), box);
    EXPECT_EQ(ContourPixelBox(lowerLeft, upperRight), box);
    EXPECT_EQ(ContourPixelBox(upperRight, lowerLeft), box);
    const ContourBox world = ContourBoxFromCorners(2.0, -1.0, -3.0, 4.0);
    EXPECT_EQ(world.x0, -3.0);
    EXPECT_EQ(world.x1, 2.0);
    EXPECT_EQ(world.yb, -1.0);
    EXPECT_EQ(world.yt, 4.0);
    for (const std::int16_t shape : {RectangularContour, EllipticalContour}) {
        const auto c = ContourCirculation(m, view, box, shape, 1000);
        ASSERT_TRUE(c.has_value());
        EXPECT_NEAR(*c, shape == RectangularContour ? -1.7 : 1.7, 0.02);
    }
}

// Input that would divide by zero or never reach a side's end computes nothing, and returns.
TEST(ContourCirculation, DegenerateContoursComputeNothing) {
    const FlowModel m = WithRecords({Record(Vortex, 0.0, 0.0, 1.0)}, {1.0, 0.0});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ContourBox box;
        std::int32_t n;
    } cases[] = {
        {"zero width", {1.0, -1.0, 1.0, 1.0}, 1000},
        {"zero height", {-1.0, 2.0, 1.0, 2.0}, 1000},
        {"no points", {-1.0, -1.0, 1.0, 1.0}, 0},
        {"negative points", {-1.0, -1.0, 1.0, 1.0}, -7},
        {"NaN corner", {nan, -1.0, 1.0, 1.0}, 1000},
        {"infinite corner", {-1.0, -1.0, inf, 1.0}, 1000},
        {"extent beyond the largest real", {-1e308, -1.0, 1e308, 1.0}, 1000},
        // A step far below the coordinates' resolution would leave the walk on the spot.
        {"steps below resolution", {1e12, 0.0, 1e12 + 1e-3, 1.0}, 1000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ContourCirculation(m, c.box, RectangularContour, c.n).has_value());
        if (std::string_view(c.name) != "steps below resolution") {
            EXPECT_FALSE(ContourCirculation(m, c.box, EllipticalContour, c.n).has_value());
        }
    }
    EXPECT_FALSE(ContourCirculation(m, ContourBox{-1, -1, 1, 1}, 3, 1000).has_value()) << "another shape";

    ViewTransform view;
    ViewBounds bounds;
    FitView(view, bounds, 900, 600, -15, -10, 15, 10);
    EXPECT_FALSE(ContourCirculation(m, view, PixelRect{100, 50, 100, 200}, RectangularContour, 1000));
    EXPECT_FALSE(ContourCirculation(m, view, PixelRect{100, 50, 300, 50}, EllipticalContour, 1000));
}

// A huge point count makes a walk of hours; it polls Escape once per sample as the pictures do, so a
// press ends it with nothing to show, and a poll that counts its calls measures how far it got.
TEST(ContourCirculation, PollsEscapeOncePerSampleAndStopsOnAPress) {
    const FlowModel m = WithRecords({Record(Vortex, 0.0, 0.0, 1.0)});
    const ContourBox box{-1.0, -1.0, 1.0, 1.0};
    for (const std::int16_t shape : {RectangularContour, EllipticalContour}) {
        SCOPED_TRACE(shape);
        test::ScriptedEscapePoll never;
        const auto whole = ContourCirculation(m, box, shape, 1000, &never);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(*whole, *ContourCirculation(m, box, shape, 1000)) << "polling changes nothing";
        EXPECT_NEAR(static_cast<double>(never.polls()), static_cast<double>(ContourSampleCount(shape, 1000)),
                    4.0);

        test::ScriptedEscapePoll pressed({500});
        EXPECT_FALSE(ContourCirculation(m, box, shape, 2'000'000'000, &pressed).has_value());
        EXPECT_EQ(pressed.polls(), 500);

        std::vector<long> reports;
        test::ScriptedEscapePoll key({2500});
        CountingEscapePoll counted(key, 1000, [&](long polls) { reports.push_back(polls); });
        EXPECT_FALSE(ContourCirculation(m, box, shape, 2'000'000'000, &counted).has_value());
        EXPECT_EQ(reports, (std::vector<long>{1000, 2000}));
    }
}
