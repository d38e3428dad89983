// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "support/watchdog_escape_poll.h"
#include "visual/picture_fixture.h"
#include "visual/square_emission.h"

using namespace velkora;
using velkora::test::PictureFixture;
using velkora::test::ScriptedEscapePoll;
using Kind = SurfaceOp::Kind;

TEST(EmitSquare, DrawsTheFirstOutlineAfterNPlusOneStepsThenEveryN) {
    PictureFixture f;
    f.UniformOnly();
    f.surface.setRasterOp(RasterOp::NotXorPen);
    EXPECT_EQ(EmitSquare(f.ctx, 0.0, 0.0), TrajectoryEnd::Left);
    EXPECT_EQ(f.surface.rasterOp(), RasterOp::NotXorPen);

    const auto moves = f.surface.opsOf(Kind::MoveTo);
    ASSERT_GE(moves.size(), 2u);
    // 6 steps of 0.2: the first outline's lower-left corner is 1.2 to the right, the next 1.0 further.
    EXPECT_EQ(moves[0].points[0], f.Pixel(1.2, 0.0));
    EXPECT_NEAR(moves[1].points[0].x, f.Pixel(2.2, 0.0).x, 1); // accumulated: may sit just below 2.2
    const auto lines = f.surface.opsOf(Kind::LineTo);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].points[1], f.Pixel(1.45, 0.0));
    EXPECT_EQ(lines[1].points[1], f.Pixel(1.45, 0.25));
    EXPECT_EQ(lines[2].points[1], f.Pixel(1.2, 0.25));
    EXPECT_EQ(lines[3].points[1], f.Pixel(1.2, 0.0));
    for (const SurfaceOp& l : lines)
        EXPECT_EQ(l.rasterOp, RasterOp::CopyPen);
    // A step is taken while the right-hand corners are below 15.3, so the last outline (lower-left corner
    // 15.2) already lies beyond: 1.2, 2.2, ..., 15.2.
    EXPECT_EQ(moves.size(), 15u);
    EXPECT_EQ(lines.size(), 4u * moves.size());
}

TEST(EmitSquare, EndsWithoutDrawingOrHanging) {
    struct Case {
        const char* name;
        void (*setUp)(PictureFixture&);
        WorldPoint click;
        TrajectoryEnd end;
    };
    const Case cases[] = {
        {"right-hand corner on the end box",
         [](PictureFixture& f) { f.UniformOnly(); },
         {15.3 - 0.25, 0.0},
         TrajectoryEnd::Left},
        {"dt = 0",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.model.plot.dt = 0.0;
         },
         {0.0, 0.0},
         TrajectoryEnd::NoStep},
        {"no velocity anywhere",
         [](PictureFixture& f) { f.UniformOnly(0.0); },
         {0.0, 0.0},
         TrajectoryEnd::Stagnation},
        {"U = inf",
         [](PictureFixture& f) {
             f.UniformOnly(std::numeric_limits<double>::infinity());
             f.Add(Source, 3.0, 2.0, 1.0);
         },
         {0.0, 0.0},
         TrajectoryEnd::Stagnation},
        {"NaN intensity",
         [](PictureFixture& f) {
             f.UniformOnly();
             f.Add(Vortex, 3.0, 2.0, std::nan(""));
         },
         {0.0, 0.0},
         TrajectoryEnd::Stagnation},
    };
    for (const Case& c : cases) {
        PictureFixture f;
        c.setUp(f);
        EXPECT_EQ(EmitSquare(f.ctx, c.click.x, c.click.y), c.end) << c.name;
        EXPECT_EQ(f.surface.count(Kind::LineTo), 0u) << c.name;
        EXPECT_EQ(f.surface.rasterOp(), RasterOp::CopyPen) << c.name;
    }
}

TEST(EmitSquare, IsCapturedByASinkAndStretchedByASource) {
    PictureFixture f;
    f.UniformOnly();
    f.Add(Source, 0.0, 0.0, -10.0);
    EXPECT_EQ(EmitSquare(f.ctx, -6.0, -0.1), TrajectoryEnd::Captured);
    EXPECT_GT(f.surface.count(Kind::LineTo), 0u);

    // Passing a source just above its axis, the square's lower corners are pushed apart from the upper
    // ones: the outline is no longer a square.
    PictureFixture g;
    g.UniformOnly();
    g.Add(Source, 0.0, 0.0, 5.0);
    EXPECT_EQ(EmitSquare(g.ctx, -6.0, 0.3), TrajectoryEnd::Left);
    const auto lines = g.surface.opsOf(Kind::LineTo);
    bool deformed = false;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        const int bottom = lines[i].points[1].x - lines[i].points[0].x;
        const int top = lines[i + 2].points[0].x - lines[i + 2].points[1].x;
        if (std::abs(bottom - top) > 1) deformed = true;
    }
    EXPECT_TRUE(deformed);
}

TEST(EmitSquare, EscapeKeepsTheOutlinesAndRestoresTheRasterOp) {
    PictureFixture f;
    f.UniformOnly();
    f.surface.setRasterOp(RasterOp::NotXorPen);
    f.escape = ScriptedEscapePoll({13});
    EXPECT_EQ(EmitSquare(f.ctx, 0.0, 0.0), TrajectoryEnd::Escape);
    EXPECT_EQ(f.surface.count(Kind::MoveTo), 2u); // after steps 6 and 11
    EXPECT_EQ(f.surface.rasterOp(), RasterOp::NotXorPen);
}

TEST(EmitSquare, ATinyDtIsBoundedByTheStepLimit) {
    // dt = 1e-9 draws an outline only every 10^9 + 1 steps, so the outline limit alone would allow some
    // 10^13 steps: the emission ends after a million steps (one Escape poll each) instead.
    PictureFixture f;
    f.UniformOnly();
    f.Add(Vortex, 0.0, 0.0, 5.0); // a square circling a vortex never leaves the view
    f.model.plot.dt = 1e-9;
    velkora::test::WatchdogEscapePoll escape(2'000'000);
    PictureContext ctx{f.model, f.view, f.surface, escape};
    TrajectoryEnd end = TrajectoryEnd::Left;
    EXPECT_NO_THROW(end = EmitSquare(ctx, 2.0, 0.0));
    EXPECT_EQ(end, TrajectoryEnd::Limit);
    EXPECT_EQ(escape.polls(), 1'000'000);
    EXPECT_EQ(f.surface.count(Kind::LineTo), 0u);
}
