// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/stagnation_marks.h"
#include "analysis/stagnation_points.h"
#include "model/kernels.h"
#include "platform/recording_surface.h"
#include "view/plot_painter.h"
#include "view/view_transform.h"

using namespace velkora;

namespace {

struct Record {
    std::int16_t kind;
    double x;
    double y;
    double intensity;
};

struct Expected {
    double x;
    double y;
};

struct Case {
    std::string name;
    std::vector<Record> records;
    double speed;
    double angle;
    ViewBounds view;
    std::vector<Expected> points; // by x, then y
};

FlowModel Build(const Case& c) {
    FlowModel m;
    m.uniform = {c.speed, c.angle};
    for (const Record& r : c.records)
        EXPECT_EQ(AppendSingularity(m.table, r.kind, r.x, r.y, r.intensity), AppendResult::Appended);
    return m;
}

const ViewBounds Wide{-5.0, 5.0, -4.0, 4.0};

// Closed forms, with the kernels' normalisation (a source of Q gives the speed Q / (2 pi r), a dipole of m
// the conjugate velocity -m / (2 pi z^2)):
//  - dipole m in U: the circle of radius sqrt(m / (2 pi U)), stagnating at its two ends on the axis;
//  - source Q at -a, sink -Q at +a in U: the oval's ends at x = +-sqrt(a^2 + Q a / (pi U));
//  - source Q in U: one point upstream at x = -Q / (2 pi U);
//  - vortices -G at (0, a) and +G at (0, -a) in U along x: x = +-sqrt(G a / (pi U) - a^2) on the axis; with
//    the signs swapped, y = +-sqrt(a^2 + G a / (pi U)) on the y axis.
std::vector<Case> Cases() {
    const double rankineEnd = std::sqrt(1.0 + 2.0 * Pi * 1.0 / (Pi * 1.0));
    return {
        {"Cylinder", {{Dipole, 0, 0, 2 * Pi}}, 1.0, 0.0, Wide, {{-1, 0}, {1, 0}}},
        {"CylinderRadiusTwo", {{Dipole, 1, 1, 2 * Pi * 4 * 0.5}}, 0.5, 0.0, Wide, {{-1, 1}, {3, 1}}},
        {"RankineOval",
         {{Source, -1, 0, 2 * Pi}, {Source, 1, 0, -2 * Pi}},
         1.0,
         0.0,
         Wide,
         {{-rankineEnd, 0}, {rankineEnd, 0}}},
        {"SourceInUniformFlow", {{Source, 0, 0, Pi}}, 1.0, 0.0, Wide, {{-0.5, 0}}},
        {"SourceInUpwardFlow", {{Source, 1, 2, 3.0}}, 2.0, Pi / 2, Wide, {{1, 2 - 3.0 / (2 * Pi * 2.0)}}},
        {"TwoEqualVortices", {{Vortex, -1, 0, 1.0}, {Vortex, 1, 0, 1.0}}, 0.0, 0.0, Wide, {{0, 0}}},
        {"VortexPairAcrossTheFlow",
         {{Vortex, 0, 1, -2 * Pi}, {Vortex, 0, -1, 2 * Pi}},
         1.0,
         0.0,
         Wide,
         {{-1, 0}, {1, 0}}},
        {"VortexPairAlongTheAxis",
         {{Vortex, 0, 1, 2 * Pi}, {Vortex, 0, -1, -2 * Pi}},
         1.0,
         0.0,
         Wide,
         {{0, -std::sqrt(3.0)}, {0, std::sqrt(3.0)}}},
        // The upstream point of the source lies left of the view.
        {"StagnationOutsideTheView", {{Source, 0, 0, Pi}}, 1.0, 0.0, {0.0, 10.0, -5.0, 5.0}, {}},
        // The upstream point lies at 0.05, inside the core radius 0.1.
        {"StagnationInsideTheCore", {{Source, 0, 0, 0.1 * Pi}}, 1.0, 0.0, Wide, {}},
        {"LoneVortex", {{Vortex, 0, 0, 3.0}}, 0.0, 0.0, Wide, {}},
        {"UniformFlowAlone", {}, 1.0, 0.3, Wide, {}},
    };
}

class StagnationPointsTest : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(StagnationPointsTest, MatchTheClosedForm) {
    const Case& c = GetParam();
    const FlowModel m = Build(c);
    const std::vector<StagnationPoint> found = FindStagnationPoints(m, c.view);
    ASSERT_EQ(found.size(), c.points.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(found[i].x, c.points[i].x, 1e-9);
        EXPECT_NEAR(found[i].y, c.points[i].y, 1e-9);
        // The pressure field is the squared speed, which vanishes at the point.
        EXPECT_EQ(found[i].pi, PressureAt(m, found[i].x, found[i].y, KernelSet::Display));
        EXPECT_LT(found[i].pi, 1e-20);
    }
}

INSTANTIATE_TEST_SUITE_P(Flows, StagnationPointsTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(StagnationPoints, JacobianMatchesDifferencesOfTheVelocity) {
    FlowModel m;
    m.uniform = {1.5, 0.4};
    ASSERT_EQ(AppendSingularity(m.table, Source, -1, 0.5, 2.0), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(m.table, Vortex, 1, -0.5, -3.0), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(m.table, Dipole, 0.5, 1.5, 1.7), AppendResult::Appended);
    const double h = 1e-6;
    for (const auto& [x, y] : {std::pair{0.3, -0.2}, std::pair{-2.0, 1.7}, std::pair{2.5, 2.5}}) {
        SCOPED_TRACE(x);
        const VelocityJacobian j = VelocityJacobianAt(m, x, y);
        const Velocity xp = VelocityAt(m, x + h, y, KernelSet::Display);
        const Velocity xm = VelocityAt(m, x - h, y, KernelSet::Display);
        const Velocity yp = VelocityAt(m, x, y + h, KernelSet::Display);
        const Velocity ym = VelocityAt(m, x, y - h, KernelSet::Display);
        const double tol = 1e-6 * (1.0 + std::fabs(j.dudx) + std::fabs(j.dudy));
        EXPECT_NEAR(j.dudx, (xp.u - xm.u) / (2 * h), tol);
        EXPECT_NEAR(j.dvdx, (xp.v - xm.v) / (2 * h), tol);
        EXPECT_NEAR(j.dudy, (yp.u - ym.u) / (2 * h), tol);
        EXPECT_NEAR(j.dvdy, (yp.v - ym.v) / (2 * h), tol);
    }
}

TEST(StagnationPoints, CloseSingularitiesAreResolved) {
    // Two equal vortices 0.02 apart in a view 200 wide: the midpoint is far below a coarse grid's cell.
    FlowModel m;
    m.coreRadius = 0.001;
    ASSERT_EQ(AppendSingularity(m.table, Vortex, 10.0, 5.0, 1.0), AppendResult::Appended);
    ASSERT_EQ(AppendSingularity(m.table, Vortex, 10.02, 5.0, 1.0), AppendResult::Appended);
    const std::vector<StagnationPoint> found = FindStagnationPoints(m, {-100, 100, -50, 50});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NEAR(found[0].x, 10.01, 1e-9);
    EXPECT_NEAR(found[0].y, 5.0, 1e-9);
}

TEST(StagnationPoints, EmptyOrDegenerateViewGivesNone) {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    ASSERT_EQ(AppendSingularity(m.table, Dipole, 0, 0, 2 * Pi), AppendResult::Appended);
    EXPECT_TRUE(FindStagnationPoints(m, {1, 1, -1, 1}).empty());
    EXPECT_TRUE(FindStagnationPoints(m, {-1, 1, NAN, 1}).empty());
}

TEST(StagnationMarks, CrossOverEachPointAfterwardsThePenIsBack) {
    FlowModel m;
    ViewTransform view;
    FitView(view, m.bounds, 600, 400, -15, -10, 15, 10);
    RecordingSurface surface(600, 400, 600, 400);
    const Pen before = surface.selectPen(Pen::Solid(0x123456));
    const std::vector<StagnationPoint> points = {{0.0, 0.0, 0.0}, {5.0, -2.5, 0.0}};
    DrawStagnationMarks(surface, points, view);
    const int h = MarkSizesFor(600).symbolHalf;
    for (const StagnationPoint& p : points) {
        const int px = WorldToWindowX(view, p.x);
        const int py = WorldToWindowY(view, p.y);
        SCOPED_TRACE(px);
        for (int d = -h; d <= h; ++d) {
            EXPECT_EQ(surface.pixel(px + d, py + d), StagnationMarkColor);
            EXPECT_EQ(surface.pixel(px + d, py - d), StagnationMarkColor);
        }
        EXPECT_EQ(surface.pixel(px + h + 1, py), 0xFFFFFFu); // a cross, not a box
    }
    EXPECT_EQ(surface.opsOf(SurfaceOp::Kind::LineTo).size(), 4u);
    EXPECT_EQ(surface.ops().back().pen.color, 0x123456u);
    (void)before;
}

TEST(StagnationMarks, CacheSearchesAgainOnlyWhenTheFlowChanges) {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    ASSERT_EQ(AppendSingularity(m.table, Dipole, 0, 0, 2 * Pi), AppendResult::Appended);
    StagnationPointCache cache;
    ASSERT_EQ(cache.pointsFor(m).size(), 2u);
    EXPECT_NEAR(cache.pointsFor(m)[1].x, 1.0, 1e-9);
    m.table[0].intensity = 8 * Pi; // radius 2
    EXPECT_NEAR(cache.pointsFor(m)[1].x, 2.0, 1e-9);
    m.bounds = {2.5, 15, -10, 10};
    EXPECT_TRUE(cache.pointsFor(m).empty());
    m.bounds = {-15, 15, -10, 10};
    m.uniform.angle = Pi / 2; // the dipole's axis stays along x: the points turn by 45 degrees
    ASSERT_EQ(cache.pointsFor(m).size(), 2u);
    EXPECT_NEAR(cache.pointsFor(m)[1].x, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(cache.pointsFor(m)[1].y, std::sqrt(2.0), 1e-9);
}

TEST(StagnationPoints, AsManyAsThePolesOrderInAMixedFlow) {
    // In a uniform flow the conjugate velocity tends to U far away, so it has as many zeros as its poles
    // have order: one per source and vortex, two per dipole. A wide view holds them all.
    FlowModel m;
    m.uniform = {1.0, 0.4};
    m.coreRadius = 1e-4;
    std::uint32_t state = 2024u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    int order = 0;
    for (int i = 0; i < 16; ++i) {
        const std::int16_t kind = i % 4 == 3 ? Dipole : (i % 4 == 2 ? Vortex : Source);
        const double strength = (1.0 + 4.0 * next()) * (i % 2 == 0 ? 1.0 : -1.0);
        ASSERT_EQ(AppendSingularity(m.table, kind, -10 + 20 * next(), -7 + 14 * next(), strength),
                  AppendResult::Appended);
        order += kind == Dipole ? 2 : 1;
    }
    const std::vector<StagnationPoint> found = FindStagnationPoints(m, {-60, 60, -40, 40});
    EXPECT_EQ(static_cast<int>(found.size()), order);
    for (const StagnationPoint& p : found) {
        const Velocity w = VelocityAt(m, p.x, p.y, KernelSet::Display);
        EXPECT_LT(std::hypot(w.u, w.v), 1e-10) << p.x << ", " << p.y;
    }
}

// A fluid at rest stagnates everywhere: no point stands apart, so none is listed, however many
// singularities of intensity 0 the table holds. Any motion at all makes the flow one that moves.
TEST(StagnationPoints, AFluidAtRestHasNone) {
    struct Case {
        const char* name;
        double speed;
        int zeros;
        double lastIntensity;
        bool atRest;
    } cases[] = {
        {"one zero source", 0.0, 1, 0.0, true},
        {"a full table of zeros", 0.0, SingularityCapacity, 0.0, true},
        {"a moving uniform flow", 1.0, 3, 0.0, false},
        {"one vortex turning", 0.0, 3, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        m.uniform.speed = c.speed;
        for (int i = 0; i < c.zeros; ++i) {
            const double intensity = i + 1 == c.zeros ? c.lastIntensity : 0.0;
            (void)AppendSingularity(m.table, static_cast<std::int16_t>(Source + i % 3), -14.0 + 0.17 * i,
                                    (i % 11) - 5.0, intensity);
        }
        EXPECT_EQ(IsFluidAtRest(m), c.atRest);
        if (c.atRest) {
            EXPECT_TRUE(FindStagnationPoints(m, m.bounds).empty());
        }
    }
}
