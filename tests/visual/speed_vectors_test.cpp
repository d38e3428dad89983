#include <cmath>
#include <gtest/gtest.h>
#include <set>

#include "visual/picture_fixture.h"
#include "visual/speed_vectors.h"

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
