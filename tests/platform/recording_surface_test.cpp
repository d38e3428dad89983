// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>

#include "platform/recording_surface.h"

using namespace velkora;

namespace {

// Checks an in-memory drawing surface from two sides: the pixels it ends up with and the list of
// operations it records. The pixel tests draw on a small white surface and compare single pixels
// or the whole painted set, mostly at the edges where an off-by-one would show. Pen, brush, raster
// op, clip and current position persist between calls, so the order of calls within a test
// matters.
constexpr ColorRef White = 0xFFFFFF;
constexpr ColorRef Black = 0x000000;
// Red sits in the low byte and blue in the high one, the reverse of the usual RRGGBB notation.
constexpr ColorRef Red = 0x0000FF;
constexpr ColorRef Green = 0x00FF00;

// Painted means different from white, so a pixel drawn in white counts as untouched.
std::set<std::pair<int, int>> PaintedPixels(const RecordingSurface& s) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != White) out.insert({x, y});
    return out;
}

} // namespace

TEST(RecordingSurface, LineToLeavesOutItsEndPixelInEveryDirection) {
    struct Case {
        PixelPoint from, to;
        int expected; // pixels drawn: the longer extent, the end left out
    };
    // The count is the larger of the two distances: {9,9} to {2,0} spans 7 by 9 and gives 9
    // pixels. Equal ends give 0, so even the start stays white.
    const Case cases[] = {
        {{2, 2}, {7, 2}, 5}, {{7, 2}, {2, 2}, 5}, {{3, 1}, {3, 9}, 8},
        {{3, 9}, {3, 1}, 8}, {{1, 1}, {6, 6}, 5}, {{6, 1}, {1, 6}, 5},
        {{0, 0}, {9, 3}, 9}, {{9, 9}, {2, 0}, 9}, {{4, 4}, {4, 4}, 0},
    };
    for (const Case& c : cases) {
        RecordingSurface s(640, 480, 12, 12);
        s.moveTo(c.from.x, c.from.y);
        s.lineTo(c.to.x, c.to.y);
        const auto px = PaintedPixels(s);
        EXPECT_EQ(static_cast<int>(px.size()), c.expected) << c.from.x << "," << c.from.y;
        EXPECT_EQ(px.count({c.to.x, c.to.y}), 0u);
        if (c.expected > 0) {
            EXPECT_EQ(px.count({c.from.x, c.from.y}), 1u);
        }
        // The position moves onto the end although that pixel is left out, so a following lineTo
        // starts there and paints it.
        EXPECT_EQ(s.currentPosition(), c.to);
    }
}

TEST(RecordingSurface, RecordsEachCallWithTheStateInForce) {
    RecordingSurface s;
    const Pen previous = s.selectPen(Pen::Solid(Red, 1));
    EXPECT_EQ(previous, Pen::Solid(Black, 1)); // a fresh surface has the black pen and copy-pen
    s.moveTo(1, 2);
    s.lineTo(5, 6);
    s.setRasterOp(RasterOp::NotXorPen);
    s.lineTo(7, 6);
    ASSERT_EQ(s.count(SurfaceOp::Kind::LineTo), 2u);
    const auto lines = s.opsOf(SurfaceOp::Kind::LineTo);
    EXPECT_EQ(lines[0].points, (std::vector<PixelPoint>{{1, 2}, {5, 6}}));
    EXPECT_EQ(lines[0].pen, Pen::Solid(Red, 1));
    EXPECT_EQ(lines[0].rasterOp, RasterOp::CopyPen);
    // The second line starts at {5, 6}, where the first ended, without a moveTo. The first keeps
    // CopyPen although the op changed afterwards, because state is stored with each operation.
    EXPECT_EQ(lines[1].points, (std::vector<PixelPoint>{{5, 6}, {7, 6}}));
    EXPECT_EQ(lines[1].rasterOp, RasterOp::NotXorPen);
    EXPECT_EQ(s.ops().front().kind, SurfaceOp::Kind::SelectPen);
}

TEST(RecordingSurface, RectangleCoversItsBoxAndTheNullPenFillsOneLess) {
    RecordingSurface s(640, 480, 20, 20);
    s.selectBrush(Brush::Solid(Green));
    s.rectangle({2, 2, 6, 7}); // black outline over x 2..5, y 2..6, green inside
    EXPECT_EQ(s.pixel(2, 2), Black);
    EXPECT_EQ(s.pixel(5, 6), Black);
    EXPECT_EQ(s.pixel(6, 6), White);
    EXPECT_EQ(s.pixel(5, 7), White);
    EXPECT_EQ(s.pixel(3, 3), Green);
    EXPECT_EQ(s.pixel(4, 5), Green);

    s.selectPen(Pen::Null());
    // Right and bottom are exclusive, so a pen would reach column 13 and row 12; without one both
    // stay white.
    s.rectangle({10, 10, 14, 13}); // fills 10..12 by 10..11
    EXPECT_EQ(s.pixel(10, 10), Green);
    EXPECT_EQ(s.pixel(12, 11), Green);
    EXPECT_EQ(s.pixel(13, 10), White);
    EXPECT_EQ(s.pixel(10, 12), White);
}

TEST(RecordingSurface, EllipseStaysInsideItsBoxAndIsSymmetric) {
    RecordingSurface s(640, 480, 20, 20);
    s.selectPen(Pen::Null());
    s.selectBrush(Brush::Solid(Red));
    s.ellipse({2, 3, 10, 11});
    const auto px = PaintedPixels(s);
    ASSERT_FALSE(px.empty());
    for (const auto& [x, y] : px) {
        EXPECT_GE(x, 2);
        EXPECT_LT(x, 10);
        EXPECT_GE(y, 3);
        EXPECT_LT(y, 11);
        // The box covers x 2..9 and y 3..10, so mirrored coordinates add up to 2 + 9 = 11 and 3 +
        // 10 = 13.
        EXPECT_EQ(px.count({11 - x, y}), 1u); // mirror about the box's centre column
        EXPECT_EQ(px.count({x, 13 - y}), 1u);
    }
    EXPECT_EQ(px.count({6, 7}), 1u);
    EXPECT_EQ(px.count({2, 3}), 0u); // corners stay empty

    // With a pen the outline is drawn in the pen's colour around a brushed inside.
    RecordingSurface o(640, 480, 20, 20);
    o.selectBrush(Brush::Solid(Red));
    o.ellipse({2, 3, 10, 11});
    // The default black pen paints the same set of pixels as the null pen did, so the outline
    // replaces the rim rather than widening the shape.
    EXPECT_EQ(PaintedPixels(o), px);
    EXPECT_EQ(o.pixel(2, 7), Black);
    EXPECT_EQ(o.pixel(6, 7), Red);
}

TEST(RecordingSurface, NotXorAndFocusOutlineRestoreThePixelsWhenDrawnTwice) {
    RecordingSurface s(640, 480, 30, 30);
    // Colours just the left half, so the lines and the wider boxes below cross two backgrounds.
    s.fillRect({0, 0, 15, 30}, 0x336699);
    const std::vector<ColorRef> before = s.pixels();

    s.setRasterOp(RasterOp::NotXorPen);
    s.selectPen(Pen::Solid(0x123456));
    // Not-xor gives ~(pen ^ pixel), which undoes itself. For the low bytes, pen 0x56 on 0x99 gives
    // 0x30, and 0x56 on 0x30 gives 0x99 again.
    for (int pass = 0; pass < 2; ++pass) {
        s.moveTo(1, 1);
        s.lineTo(28, 20);
        s.lineTo(3, 27);
    }
    EXPECT_EQ(s.pixels(), before);
    // Not-xor with black inverts: on white it gives black.
    s.selectPen(Pen::Solid(Black));
    s.moveTo(20, 5);
    s.lineTo(25, 5);
    EXPECT_EQ(s.pixel(20, 5), Black);
    // Drawing the black line a second time takes it away, so that the surface equals the saved
    // pixels again before the focus boxes are compared with them.
    s.moveTo(20, 5);
    s.lineTo(25, 5);

    // The last two boxes are one pixel wide and one pixel high. Their opposite sides coincide, and
    // inverting those pixels twice in one call would leave nothing visible.
    for (const PixelRect box : {PixelRect{2, 2, 20, 12}, PixelRect{5, 5, 6, 20}, PixelRect{3, 8, 25, 9}}) {
        s.drawFocusRect(box);
        EXPECT_NE(s.pixels(), before);
        s.drawFocusRect(box);
        EXPECT_EQ(s.pixels(), before);
    }
}

TEST(RecordingSurface, SetPixelAndFillRectIgnoreTheRasterOpAndTheClipCutsEverything) {
    RecordingSurface s(640, 480, 20, 20);
    s.setRasterOp(RasterOp::NotXorPen);
    s.setPixel(3, 3, Red);
    // One call would prove nothing, since not-xor of red on white is red too. A second under
    // not-xor would turn the pixel white again.
    s.setPixel(3, 3, Red);
    EXPECT_EQ(s.pixel(3, 3), Red);
    s.fillRect({5, 5, 8, 7}, Green);
    EXPECT_EQ(PaintedPixels(s).size(), 1u + 6u);

    RecordingSurface c(640, 480, 20, 20);
    c.setClipRect({4, 4, 10, 10});
    c.fillRect({0, 0, 20, 20}, Red);
    c.moveTo(0, 12);
    c.lineTo(19, 12);
    // The clip leaves 6 by 6 pixels of the fill, and the line at y = 12 lies wholly below it.
    EXPECT_EQ(PaintedPixels(c).size(), 36u);
    c.clearClip();
    c.setPixel(0, 0, Red);
    EXPECT_EQ(c.pixel(0, 0), Red);
}

TEST(RecordingSurface, PolygonFillsAndOutlinesATriangle) {
    RecordingSurface s(640, 480, 30, 30);
    s.selectBrush(Brush::Solid(Black));
    const PixelPoint tri[] = {{10, 10}, {4, 4}, {4, 16}}; // an arrow pointing right, s = 6
    s.polygon(tri);
    // The three corners are painted, though a single line leaves out its end, and the pixels just
    // beyond the tip, the base and the lower corner stay white.
    const auto px = PaintedPixels(s);
    EXPECT_EQ(px.count({10, 10}), 1u);
    EXPECT_EQ(px.count({4, 4}), 1u);
    EXPECT_EQ(px.count({4, 16}), 1u);
    EXPECT_EQ(px.count({6, 10}), 1u);
    EXPECT_EQ(px.count({11, 10}), 0u);
    EXPECT_EQ(px.count({3, 10}), 0u);
    EXPECT_EQ(px.count({4, 17}), 0u);
}

// Text leaves no pixels, so the recorded operation, which carries the string and the text colour
// in force, is what a test can check.
TEST(RecordingSurface, RecordsTextWithoutPaintingIt) {
    RecordingSurface s(640, 480, 20, 20);
    s.setTextColor(Red);
    s.textOut(2, 3, "Done ...");
    ASSERT_EQ(s.count(SurfaceOp::Kind::Text), 1u);
    EXPECT_EQ(s.opsOf(SurfaceOp::Kind::Text)[0].text, "Done ...");
    EXPECT_EQ(s.opsOf(SurfaceOp::Kind::Text)[0].color, Red);
    EXPECT_EQ(s.paintedCount(), 0u);
}
