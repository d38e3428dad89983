// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/circulation.h"
#include "analysis/contour_drag.h"
#include "platform/recording_surface.h"
#include "support/german_locale.h"
#include "support/recording_services.h"

using namespace velkora;
using velkora::test::RecordingMessages;
using Op = SurfaceOp;

namespace {

/// How many calls drew something (selections and state changes left out).
std::size_t DrawnCount(const RecordingSurface& s) {
    std::size_t n = 0;
    for (const SurfaceOp& o : s.ops()) {
        // The list decides what counts as drawing: a kind left out of it falls to default and is
        // not counted, so a stray drawing call of a new kind would slip past the checks that
        // compare this total with the number of rubber band calls.
        switch (o.kind) {
        case SurfaceOp::Kind::LineTo:
        case SurfaceOp::Kind::Polyline:
        case SurfaceOp::Kind::Polygon:
        case SurfaceOp::Kind::Rectangle:
        case SurfaceOp::Kind::Ellipse:
        case SurfaceOp::Kind::SetPixel:
        case SurfaceOp::Kind::FillRect:
        case SurfaceOp::Kind::FocusRect:
        case SurfaceOp::Kind::Text:
            ++n;
            break;
        default:
            break;
        }
    }
    return n;
}

/// A plot window of 900 x 600 over the start view, a vortex of strength 1 at the origin and the
/// services the drag talks to.
struct DragFixture {
    FlowModel model;
    ViewTransform view;
    RecordingSurface surface;
    NeverEscape escape;
    RecordingMessages messages;
    std::vector<std::string> events; // busy on/off and message boxes, in order
    ContourDrag drag;

    DragFixture() {
        // 900 pixels over 30 world units and 600 over 20 both give 30 pixels per unit, so world
        // (0, 0) lands on pixel (450, 300). The vortex's offset of 0.0001 is 0.003 of a pixel and
        // does not move it off that spot.
        FitView(view, model.bounds, 900, 600, -15, -10, 15, 10);
        EXPECT_EQ(AppendSingularity(model.table, Vortex, 0.0001, 0.0001, 1.0), AppendResult::Appended);
    }
    ContourToolContext Context(std::int16_t mode, std::int16_t shape = RectangularContour,
                               std::int32_t n = 1000) {
        ContourToolContext ctx{{model, view, surface, escape}, messages, mode, shape, n,
                               FlowLineKind::Trajectories,     {}};
        // The callback captures this, so a context must not outlive its fixture. It runs for both
        // switches, and the check inside fails if a box is already recorded at either of them.
        ctx.busy = [this](bool on) {
            events.push_back(on ? "busy" : "idle");
            EXPECT_TRUE(messages.boxes.empty()) << "the box comes after the busy cursor is gone";
        };
        return ctx;
    }
    /// Press, the given pointer movements, release.
    ContourOutcome Drag(std::int16_t mode, std::int16_t shape, PixelPoint press,
                        std::vector<PixelPoint> moves, std::int32_t n = 1000) {
        BeginContourDrag(drag, press);
        for (PixelPoint p : moves)
            MoveContourDrag(drag, p, surface, mode, shape);
        ContourToolContext ctx = Context(mode, shape, n);
        return FinishContour(drag, ctx);
    }
};

// The origin is at pixel (450, 300); this box holds it.
constexpr PixelPoint UpperLeft{400, 250};
// In world units the box runs from (-1.67, 1.67) to (2.33, -1.33): (400 - 450) / 30 = -1.67 for
// the left edge and (300 - 340) / 30 = -1.33 for the lower one, as pixel y grows downwards.
constexpr PixelPoint LowerRight{520, 340};

} // namespace

TEST(ContourDrag, RectangleDragShowsTheCirculation) {
    DragFixture f;
    const ContourOutcome out =
        f.Drag(CirculationTool, RectangularContour, UpperLeft, {{450, 280}, LowerRight});
    EXPECT_EQ(out.kind, ContourOutcome::Kind::Circulation);
    // The tolerance leaves room for a contour of 1000 points; the text checked below is stricter,
    // since a value has to lie between about -1.005 and -0.995 to be rounded to -1.00.
    EXPECT_NEAR(out.circulation, -1.0, 0.02);
    EXPECT_FALSE(f.drag.dragging);

    // Each movement erases the old outline and draws the new one; the release erases the last once more.
    const auto rects = f.surface.opsOf(Op::Kind::FocusRect);
    ASSERT_EQ(rects.size(), 5u);
    // BeginContourDrag gets no surface and so draws nothing; the first movement therefore erases
    // an empty outline at the press point. Two movements at two calls each plus the release make
    // the five.
    EXPECT_EQ(rects[0].rect, (PixelRect{400, 250, 400, 250}));
    EXPECT_EQ(rects[1].rect, (PixelRect{400, 250, 450, 280}));
    EXPECT_EQ(rects[2].rect, rects[1].rect);
    EXPECT_EQ(rects[3].rect, (PixelRect{400, 250, 520, 340}));
    EXPECT_EQ(rects[4].rect, rects[3].rect);
    EXPECT_EQ(DrawnCount(f.surface), rects.size()) << "nothing else is drawn";

    ASSERT_EQ(f.messages.boxes.size(), 1u);
    const auto& box = f.messages.boxes[0];
    EXPECT_EQ(box.text, " Circulation = -1.00");
    EXPECT_EQ(box.caption, "VELKORA");
    EXPECT_EQ(box.owner, MessageOwner::FocusWindow);
    EXPECT_EQ(box.icon, MessageIcon::Information);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(f.events, (std::vector<std::string>{"busy", "idle"}));
}

TEST(ContourDrag, EllipseRubberBandIsNotXorAndRestoresTheState) {
    DragFixture f;
    f.surface.selectPen(Pen::Solid(0x00FF00, 3)); // whatever the window had selected before
    const ContourOutcome out =
        f.Drag(CirculationTool, EllipticalContour, LowerRight, {{500, 300}, UpperLeft});
    EXPECT_EQ(out.kind, ContourOutcome::Kind::Circulation);
    // The same vortex gives +1 with this ellipse and -1 with the rectangle above. Both signs are
    // pinned by their tests, so a change to the contour code has to keep the difference.
    EXPECT_NEAR(out.circulation, 1.0, 0.02);
    const auto ellipses = f.surface.opsOf(Op::Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 5u);
    // The raster op combines pen and picture as not (pen xor pixel). Black inverts the pixel:
    // 0x3366CC becomes 0xCC9933 and, drawn again, 0x3366CC. White leaves it as it is, so the white
    // brush keeps the inside of the ellipse unchanged, and a second ellipse in the same box erases
    // the first.
    for (const Op& e : ellipses) {
        EXPECT_EQ(e.rasterOp, RasterOp::NotXorPen);
        EXPECT_EQ(e.pen, Pen::Solid(0x000000, 1));
        EXPECT_EQ(e.brush, Brush::Solid(0xFFFFFF));
    }
    EXPECT_EQ(ellipses[4].rect, (PixelRect{400, 250, 520, 340}));
    EXPECT_EQ(f.surface.rasterOp(), RasterOp::CopyPen);
    EXPECT_EQ(f.surface.pen(), Pen::Solid(0x00FF00, 3));
    ASSERT_EQ(f.messages.boxes.size(), 1u);
    EXPECT_EQ(f.messages.boxes[0].text, " Circulation = 1.00");
}

TEST(ContourDrag, CirculationKeepsItsPointUnderACommaLocale) {
    const test::GermanLocaleScope german;
    // A non-empty why() skips the test with that reason. With a German C locale printf writes
    // -1,00, so the point in the text below shows that the number does not follow the locale.
    if (!german.why().empty()) GTEST_SKIP() << german.why();
    DragFixture f;
    (void)f.Drag(CirculationTool, RectangularContour, UpperLeft, {LowerRight});
    ASSERT_EQ(f.messages.boxes.size(), 1u);
    EXPECT_EQ(f.messages.boxes[0].text, " Circulation = -1.00");
}

TEST(ContourDrag, EitherCornerGivesTheSameResult) {
    std::string texts[2];
    const PixelPoint starts[2][2] = {{UpperLeft, LowerRight}, {LowerRight, UpperLeft}};
    for (int i = 0; i < 2; ++i) {
        // A fresh fixture per direction keeps the recorded boxes and outlines apart; the test
        // expects one box in each pass.
        DragFixture f;
        // A uniform flow adds nothing around a closed contour, up to rounding, so the circulation
        // still comes from the vortex alone.
        f.model.uniform = {1.0, 0.3};
        EXPECT_EQ(f.Drag(CirculationTool, RectangularContour, starts[i][0], {starts[i][1]}).kind,
                  ContourOutcome::Kind::Circulation);
        ASSERT_EQ(f.messages.boxes.size(), 1u);
        texts[i] = f.messages.boxes[0].text;
        EXPECT_EQ(f.surface.opsOf(Op::Kind::FocusRect).back().rect, (PixelRect{400, 250, 520, 340}));
    }
    EXPECT_EQ(texts[0], texts[1]);
}

// The contour ends where the pointer last moved while dragging; movements in other modes are not seen.
TEST(ContourDrag, ContourEndsAtTheLastMovement) {
    DragFixture f;
    BeginContourDrag(f.drag, UpperLeft);
    MoveContourDrag(f.drag, LowerRight, f.surface, CirculationTool, RectangularContour);
    MoveContourDrag(f.drag, {800, 590}, f.surface, 5, RectangularContour);
    // current is the corner the release works with. Had it followed to (800, 590), the erasure
    // would miss the outline last drawn to (520, 340) and leave it on the screen.
    EXPECT_EQ(f.drag.current, LowerRight);
    ContourToolContext ctx = f.Context(CirculationTool);
    FinishContour(f.drag, ctx);
    EXPECT_EQ(f.surface.opsOf(Op::Kind::FocusRect).back().rect, (PixelRect{400, 250, 520, 340}));
    // Without a drag, movements change nothing.
    MoveContourDrag(f.drag, {10, 10}, f.surface, CirculationTool, RectangularContour);
    EXPECT_EQ(f.drag.current, LowerRight);
}

TEST(ContourDrag, DragsThatProduceNothing) {
    // The erasures column shows where FinishContour gives up. When the drag ends at its press
    // point or the shape has no outline, it stops before erasing, giving 0. When the box is flat
    // or n is not positive, an outline is on the screen and is erased first, giving 1. For zero
    // width the pointer goes from (400, 250) to (400, 340): the points differ, so there is an
    // outline, but it encloses no area.
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int16_t shape;
        std::vector<PixelPoint> moves;
        std::int32_t n;
        std::size_t erasures; // outlines drawn at the release
    } cases[] = {
        {"press and release", CirculationTool, RectangularContour, {}, 1000, 0},
        {"back to the start", CirculationTool, RectangularContour, {LowerRight, UpperLeft}, 1000, 0},
        {"graph line back to the start", GraphTool, RectangularContour, {LowerRight, UpperLeft}, 1000, 0},
        {"another shape", CirculationTool, 3, {LowerRight}, 1000, 0},
        {"zero width", CirculationTool, RectangularContour, {{400, 340}}, 1000, 1},
        {"zero height", CirculationTool, EllipticalContour, {{520, 250}}, 1000, 1},
        {"no points", CirculationTool, RectangularContour, {LowerRight}, 0, 1},
        {"negative points", CirculationTool, EllipticalContour, {LowerRight}, -3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        // The lambda runs at once and keeps the count from the movements apart, so the later
        // subtraction leaves just what the release drew.
        const std::size_t drawnWhileMoving = [&] {
            BeginContourDrag(f.drag, UpperLeft);
            for (PixelPoint p : c.moves)
                MoveContourDrag(f.drag, p, f.surface, c.mode, c.shape);
            return DrawnCount(f.surface);
        }();
        ContourToolContext ctx = f.Context(c.mode, c.shape, c.n);
        const ContourOutcome out = FinishContour(f.drag, ctx);
        EXPECT_EQ(out.kind, ContourOutcome::Kind::Nothing);
        EXPECT_FALSE(f.drag.dragging);
        EXPECT_TRUE(f.messages.boxes.empty());
        EXPECT_EQ(DrawnCount(f.surface) - drawnWhileMoving, c.erasures);
        if (c.shape == 3) {
            EXPECT_TRUE(DrawnCount(f.surface) == 0) << "no rubber band for another shape";
        }
    }
}

TEST(ContourDrag, GraphLineIsErasedThenTheGraphDrawn) {
    DragFixture f;
    const ContourOutcome out = f.Drag(GraphTool, RectangularContour, {300, 200}, {{400, 250}, {600, 260}});
    EXPECT_EQ(out.kind, ContourOutcome::Kind::Graph);
    EXPECT_TRUE(f.messages.boxes.empty());
    // Rubber band: anchor to drawn, anchor to current, per movement; the release erases the last line.
    const std::vector<Op> lines = f.surface.opsOf(Op::Kind::LineTo);
    // Five rubber band lines come first, so a sixth is needed for the bar read at index 5; ASSERT
    // stops the test before that access.
    ASSERT_GT(lines.size(), 5u);
    const PixelPoint expected[5][2] = {{{300, 200}, {300, 200}},
                                       {{300, 200}, {400, 250}},
                                       {{300, 200}, {400, 250}},
                                       {{300, 200}, {600, 260}},
                                       {{300, 200}, {600, 260}}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].rasterOp, RasterOp::NotXorPen);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].points[0], expected[i][0]);
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].points[1], expected[i][1]);
    }
    // Then the bars, copied in the graph colour.
    EXPECT_EQ(lines[5].rasterOp, RasterOp::CopyPen);
    EXPECT_EQ(lines[5].pen, Pen::Solid(f.model.drawColors.graph, 1));
    EXPECT_EQ(f.events, (std::vector<std::string>{"busy", "idle"}));
}

// Pixels: the rubber band is drawn by inversion, so erasing it restores the picture underneath exactly;
// a circulation leaves the picture as it was, a graph adds only pixels of the graph colour.
TEST(ContourDrag, RubberBandLeavesThePictureUntouched) {
    struct Case {
        const char* name;
        std::int16_t mode;
        std::int16_t shape;
    } cases[] = {
        {"rectangle", CirculationTool, RectangularContour},
        {"ellipse", CirculationTool, EllipticalContour},
        {"graph line", GraphTool, RectangularContour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f;
        RecordingSurface painted(900, 600, 900, 600);
        // A picture to drag over: coloured blocks and a black line.
        painted.fillRect({350, 200, 600, 320}, 0x3366CC);
        painted.fillRect({420, 260, 700, 420}, 0x00AA00);
        painted.moveTo(300, 150);
        painted.lineTo(650, 400);
        const std::vector<ColorRef> before = painted.pixels();

        ContourDrag drag;
        BeginContourDrag(drag, UpperLeft);
        // The path widens to x = 470 and comes back to 455, so outlines shrink as well as grow and
        // each erasure has to undo the previous outline exactly.
        for (PixelPoint p : {PixelPoint{410, 251}, PixelPoint{470, 300}, PixelPoint{455, 330}, LowerRight})
            MoveContourDrag(drag, p, painted, c.mode, c.shape);
        EXPECT_NE(painted.pixels(), before) << "the rubber band shows while dragging";
        // Built by hand because Context would pass the fixture's own surface. No busy callback is
        // set, so the finish has to work without one.
        ContourToolContext ctx{
            {f.model, f.view, painted, f.escape}, f.messages, c.mode, c.shape, DefaultCirculationPointCount,
            FlowLineKind::Trajectories,           {}};
        const ContourOutcome out = FinishContour(drag, ctx);
        if (c.mode == CirculationTool) {
            EXPECT_EQ(out.kind, ContourOutcome::Kind::Circulation);
            EXPECT_EQ(painted.pixels(), before);
        } else {
            EXPECT_EQ(out.kind, ContourOutcome::Kind::Graph);
            std::size_t graphPixels = 0;
            for (std::size_t i = 0; i < before.size(); ++i) {
                // Graph lines over a pixel that already had the graph colour count as unchanged;
                // every other difference must be that colour, so a leftover of the inverted line
                // fails here.
                if (painted.pixels()[i] == before[i]) continue;
                EXPECT_EQ(painted.pixels()[i], f.model.drawColors.graph) << "pixel " << i;
                ++graphPixels;
            }
            EXPECT_GT(graphPixels, 500u);
        }
    }
}
