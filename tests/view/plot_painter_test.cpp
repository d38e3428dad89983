// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "platform/recording_surface.h"
#include "view/plot_painter.h"

using namespace velkora;
using Kind = SurfaceOp::Kind;

namespace {

// Checks the plot painter by the calls it leaves on a RecordingSurface: which shapes, at which
// pixels, with which pen and brush, and in what order. A Plot pairs a model with a view fitted to
// x from -15 to 15 and y from -10 to 10, and maps world points through that view to get the
// expected pixels. The last test also hooks the callbacks of RetainedPictureAccess, to see when
// the stored picture is copied or taken relative to the axes and symbols.
struct Plot {
    FlowModel model;
    ViewTransform view;
    explicit Plot(int width = 640, int height = 480) {
        FitView(view, model.bounds, width, height, -15, -10, 15, 10);
    }
    [[nodiscard]] PixelPoint Pixel(double x, double y) const {
        return {WorldToWindowX(view, x), WorldToWindowY(view, y)};
    }
};

// A set drops call order and repeated pixels, so a glyph is compared by its shape alone.
std::set<std::pair<int, int>> SetPixels(const RecordingSurface& s) {
    std::set<std::pair<int, int>> out;
    for (const SurfaceOp& op : s.opsOf(Kind::SetPixel))
        out.insert({op.points[0].x, op.points[0].y});
    return out;
}

} // namespace

TEST(DrawAxes, TipsLieAtNinetyFivePercentOfEachBoundWithTheirArrows) {
    // Only the surface's resolution changes; the view stays fitted to 640 x 480, so the tips keep
    // their pixels and just the arrow size differs.
    for (const int horzRes : {640, 1000}) {
        Plot p;
        RecordingSurface s(horzRes, 480);
        // A pen the axes do not use, so that finding it again at the end shows that DrawAxes
        // restored the caller's pen.
        s.selectPen(Pen::Null());
        DrawAxes(s, p.model, p.view);
        const int tip = horzRes >= 1000 ? 8 : 6;
        const PixelPoint origin = p.Pixel(0, 0);
        const PixelPoint tips[] = {p.Pixel(14.25, 0), p.Pixel(-14.25, 0), p.Pixel(0, 9.5), p.Pixel(0, -9.5)};
        // Each triangle starts at its tip, and the vectors compare element by element, so corner
        // order counts. Window y grows downwards: the top arrow's base lies at the tip's y plus
        // the size, the bottom one's at minus.
        const std::vector<PixelPoint> corners[] = {
            {tips[0], {tips[0].x - tip, tips[0].y - tip}, {tips[0].x - tip, tips[0].y + tip}},
            {tips[1], {tips[1].x + tip, tips[1].y - tip}, {tips[1].x + tip, tips[1].y + tip}},
            {tips[2], {tips[2].x + tip, tips[2].y + tip}, {tips[2].x - tip, tips[2].y + tip}},
            {tips[3], {tips[3].x + tip, tips[3].y - tip}, {tips[3].x - tip, tips[3].y - tip}},
        };
        const auto polygons = s.opsOf(Kind::Polygon);
        const auto lines = s.opsOf(Kind::LineTo);
        ASSERT_EQ(polygons.size(), 4u);
        ASSERT_EQ(lines.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(polygons[i].points, corners[i]) << i;
            EXPECT_EQ(polygons[i].brush, Brush::Solid(0x000000));
            EXPECT_EQ(lines[i].points, (std::vector<PixelPoint>{origin, tips[i]})) << i;
            EXPECT_EQ(lines[i].pen, Pen::Solid(0x000000, 1));
        }
        // Each half-axis: its arrow first, then its line.
        EXPECT_EQ(s.ops()[1].kind, Kind::SelectPen);
        EXPECT_EQ(s.ops()[3].kind, Kind::Polygon);
        EXPECT_EQ(s.pen(), Pen::Null());
        EXPECT_EQ(s.brush(), Brush::Solid(0xFFFFFF));
    }
    // With the axes off, not even a pen selection may reach the surface.
    Plot off;
    off.model.axisOn = 0;
    RecordingSurface s;
    DrawAxes(s, off.model, off.view);
    EXPECT_TRUE(s.ops().empty());
}

TEST(DrawSingularitySymbols, MarkSizesSwitchAtAThousandPixels) {
    // 999 and 1000 stand on either side of the switch; c is the half-width of the outer mark, half
    // that of the inner one.
    const struct { int horzRes, c, half; } cases[] = {{640, 4, 2}, {999, 4, 2}, {1000, 6, 3}, {1920, 6, 3}};
    for (const auto& c : cases) {
        RecordingSurface s(c.horzRes, 600);
        DrawSourceSymbol(s, 100, 50);
        DrawSinkSymbol(s, 200, 50);
        DrawDipoleSymbol(s, 300, 50);
        const auto rects = s.opsOf(Kind::Rectangle);
        const auto ellipses = s.opsOf(Kind::Ellipse);
        // The source gives both rectangles; the sink gives ellipses 0 and 1, the dipole 2 and 3.
        ASSERT_EQ(rects.size(), 2u);
        ASSERT_EQ(ellipses.size(), 4u);
        EXPECT_EQ(rects[0].rect, (PixelRect{100 - c.c, 50 - c.c, 100 + c.c, 50 + c.c}));
        EXPECT_EQ(rects[0].brush, Brush::Solid(MakeColorRef(255, 0, 0)));
        EXPECT_EQ(rects[1].rect, (PixelRect{100 - c.half, 50 - c.half, 100 + c.half, 50 + c.half}));
        EXPECT_EQ(rects[1].brush, Brush::Solid(0xFFFFFF));
        EXPECT_EQ(ellipses[0].rect, (PixelRect{200 - c.c, 50 - c.c, 200 + c.c, 50 + c.c}));
        EXPECT_EQ(ellipses[0].brush, Brush::Solid(MakeColorRef(0, 255, 0)));
        EXPECT_EQ(ellipses[1].rect, (PixelRect{200 - c.half, 50 - c.half, 200 + c.half, 50 + c.half}));
        // The dipole's halves meet at its centre column: at 640 green covers 296 to 300 and red
        // 300 to 304.
        EXPECT_EQ(ellipses[2].rect, (PixelRect{300 - c.c, 50 - c.c, 300, 50 + c.c}));
        EXPECT_EQ(ellipses[2].brush, Brush::Solid(MakeColorRef(0, 255, 0)));
        EXPECT_EQ(ellipses[3].rect, (PixelRect{300, 50 - c.c, 300 + c.c, 50 + c.c}));
        EXPECT_EQ(ellipses[3].brush, Brush::Solid(MakeColorRef(255, 0, 0)));
        EXPECT_EQ(s.brush(), Brush::Solid(0xFFFFFF)); // every brush put back
    }
}

TEST(DrawSingularitySymbols, ChoosesBySignAndKindAndMirrorsTheVortexGlyph) {
    Plot p;
    (void)AppendSingularity(p.model.table, Vortex, 0, 0, -1);
    RecordingSurface stored;
    DrawSingularitySymbols(stored, p.model.table, p.view);
    const PixelPoint c = p.Pixel(0, 0);
    std::set<std::pair<int, int>> glyph;
    // The centre is row 5, column 5, hence the minus 5 below: the first # of the top row, at
    // column 4, lands at (c.x - 1, c.y - 5).
    const char* rows[] = {"....###....", "..##...##..", ".#.......#.", ".#.......#.",
                          "#.........#", "#....#....#", "#......#..#", ".#.....#.#.",
                          ".#.....##..", "..##...####", "....#......"};
    for (int r = 0; r < 11; ++r)
        for (int k = 0; k < 11; ++k)
            if (rows[r][k] == '#') glyph.insert({c.x + k - 5, c.y + r - 5});
    EXPECT_EQ(SetPixels(stored), glyph);
    for (const SurfaceOp& op : stored.opsOf(Kind::SetPixel))
        EXPECT_EQ(op.color, MakeColorRef(0, 0, 255));

    p.model.table[0].intensity = 0.0; // 0 counts as positive: mirrored top to bottom
    RecordingSurface mirrored;
    DrawSingularitySymbols(mirrored, p.model.table, p.view);
    std::set<std::pair<int, int>> flipped;
    // Reflects about the centre row: a pixel at c.y - 5 goes to c.y + 5.
    for (const auto& [x, y] : glyph)
        flipped.insert({x, 2 * c.y - y});
    EXPECT_EQ(SetPixels(mirrored), flipped);
    // A glyph equal to its own mirror image would let the check above pass without any mirroring.
    EXPECT_NE(flipped, glyph);

    // For a Source the sign picks the mark: zero or more gives two squares, below zero two
    // ellipses. A Dipole gives ellipses even at -1, and kind 305 must draw nothing.
    const struct {
        std::int16_t kind;
        double intensity;
        Kind shape;
        std::size_t count;
    } cases[] = {{Source, 0.0, Kind::Rectangle, 2}, {Source, -2.0, Kind::Ellipse, 2},
                 {Source, 3.0, Kind::Rectangle, 2}, {Dipole, -1.0, Kind::Ellipse, 2},
                 {305, 1.0, Kind::Rectangle, 0},    {305, 1.0, Kind::Ellipse, 0}};
    for (const auto& k : cases) {
        Plot q;
        (void)AppendSingularity(q.model.table, k.kind, 1, 1, k.intensity);
        RecordingSurface s;
        DrawSingularitySymbols(s, q.model.table, q.view);
        EXPECT_EQ(s.count(k.shape), k.count) << k.kind << " " << k.intensity;
        if (k.kind == 305) {
            EXPECT_TRUE(s.ops().empty());
        }
    }
}

TEST(PlotSequences, RebuildThePlotWindowInTheirOrder) {
    Plot p;
    (void)AppendSingularity(p.model.table, Source, 1, 1, 1);
    RecordingSurface s;
    std::vector<std::string> events;
    RetainedPictureAccess retained;
    // Each event notes how many axis arrows and symbol squares the window had received by then.
    auto drawn = [&] {
        return std::to_string(s.count(Kind::Polygon)) + " " + std::to_string(s.count(Kind::Rectangle));
    };
    retained.copyToWindow = [&] { events.push_back("copy " + drawn()); };
    retained.takeFromWindow = [&] { events.push_back("take " + drawn()); };
    retained.invalidateWithErase = [&] { events.push_back("invalidate"); };

    RepaintPlot(s, p.model, p.view, retained); // not valid: no copy
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(s.count(Kind::Rectangle), 2u);

    s.clearOps();
    FinishGoPicture(s, p.model, p.view, retained);
    // Exactly one event also means that finishing the picture takes it without copying an older
    // one first.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "take 4 2"); // after axes and symbols
    EXPECT_TRUE(retained.valid);
    EXPECT_EQ(s.count(Kind::Rectangle), 2u);

    s.clearOps();
    RepaintPlot(s, p.model, p.view, retained);
    EXPECT_EQ(events[1], "copy 4 0"); // over the axes, under the symbols
    EXPECT_EQ(s.count(Kind::Rectangle), 2u);

    s.clearOps();
    FinishEmission(s, p.model, p.view, retained);
    EXPECT_EQ(s.count(Kind::Rectangle), 0u); // no symbols after an emission
    EXPECT_EQ(s.count(Kind::Polygon), 4u);

    // Gets no surface to draw on: it clears the valid mark, without which a repaint does not copy
    // the picture, and asks for the window to be invalidated.
    RefreshPlot(retained);
    EXPECT_FALSE(retained.valid);
    EXPECT_EQ(events.back(), "invalidate");
}
