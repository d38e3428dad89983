// SPDX-License-Identifier: MIT
#include "view/plot_painter.h"

#include <array>
#include <string_view>

namespace velkora {

namespace {

// Draws a plot's axes and singularity symbols on a Surface and fixes the order in which they and
// the retained picture reach the window. World positions pass through the ViewTransform to pixels,
// and the sizes of most marks follow the surface's horizontal resolution, so window and printed
// page share the same code. The functions keep no state between calls: the caller's
// RetainedPictureAccess carries the valid flag, which the finishing sequences set, a refresh
// clears and a repaint consults.
constexpr ColorRef Red = MakeColorRef(255, 0, 0);
constexpr ColorRef Green = MakeColorRef(0, 255, 0);
constexpr ColorRef Blue = MakeColorRef(0, 0, 255);
constexpr ColorRef White = MakeColorRef(255, 255, 255);
constexpr ColorRef Black = MakeColorRef(0, 0, 0);
constexpr int LargeDevice = 1000;

constexpr std::array<std::string_view, 11> VortexGlyph{
    "....###....", //
    "..##...##..", //
    ".#.......#.", //
    ".#.......#.", //
    "#.........#", //
    "#....#....#", //
    "#......#..#", //
    ".#.....#.#.", //
    ".#.....##..", //
    "..##...####", //
    "....#......", //
};

void Triangle(Surface& surface, PixelPoint a, PixelPoint b, PixelPoint c) {
    ScopedBrush brush(surface, Brush::Solid(Black));
    const std::array<PixelPoint, 3> corners{a, b, c};
    surface.polygon(corners);
}

int ArrowTip(const Surface& surface) {
    return MarkSizesFor(surface.horzRes()).arrowTip;
}

// Takes the shape as a pointer to a Surface member so that rectangles and ellipses share the brush
// handling. Only the brush is chosen here; the pen stays whatever the caller has selected.
void Box(Surface& surface, void (Surface::*shape)(const PixelRect&), ColorRef color, const PixelRect& r) {
    ScopedBrush brush(surface, Brush::Solid(color));
    (surface.*shape)(r);
}

} // namespace

MarkSizes MarkSizesFor(int horzRes) {
    // A width of 999 still gets the small set and 1000 the large one, so a source's outer square
    // grows from 8 to 12 pixels across.
    if (horzRes >= LargeDevice) return {6, 3, 8};
    return {4, 2, 6};
}

bool VortexGlyphCell(int row, int column) {
    // Cells outside the glyph read as blank. The test has to come before the casts, which would
    // turn -1 into a huge index.
    if (row < 0 || row > 10 || column < 0 || column > 10) return false;
    return VortexGlyph[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
}

// The base lies s pixels inward from the tip and reaches s to either side: tip (100, 50) with s =
// 6 gives base corners (106, 44) and (106, 56).
void DrawAxisArrowLeft(Surface& surface, int px, int py) {
    const int s = ArrowTip(surface);
    Triangle(surface, {px, py}, {px + s, py - s}, {px + s, py + s});
}

void DrawAxisArrowRight(Surface& surface, int px, int py) {
    const int s = ArrowTip(surface);
    Triangle(surface, {px, py}, {px - s, py - s}, {px - s, py + s});
}

// Pixel y grows downward, so the base below an upward tip is at py + s.
void DrawAxisArrowUp(Surface& surface, int px, int py) {
    const int s = ArrowTip(surface);
    Triangle(surface, {px, py}, {px + s, py + s}, {px - s, py + s});
}

void DrawAxisArrowDown(Surface& surface, int px, int py) {
    const int s = ArrowTip(surface);
    Triangle(surface, {px, py}, {px + s, py - s}, {px - s, py - s});
}

void DrawAxes(Surface& surface, const FlowModel& model, const ViewTransform& view) {
    if (model.axisOn == 0) return;
    ScopedPen pen(surface, Pen::Solid(Black, 1));
    const ViewBounds& b = model.bounds;
    const int ox = WorldToWindowX(view, 0.0);
    const int oy = WorldToWindowY(view, 0.0);
    struct HalfAxis {
        double x, y;
        void (*arrow)(Surface&, int, int);
    };
    // The tips lie at 95 % of each bound, not 5 % of the range inside the view.
    const HalfAxis axes[] = {
        {b.xmax - b.xmax / 20.0, 0.0, DrawAxisArrowRight},
        {b.xmin - b.xmin / 20.0, 0.0, DrawAxisArrowLeft},
        {0.0, b.ymax - b.ymax / 20.0, DrawAxisArrowUp},
        {0.0, b.ymin - b.ymin / 20.0, DrawAxisArrowDown},
    };
    // Bounds of -10 and 30 put the x tips at -9.5 and 28.5. With 10 and 30 the left tip falls at
    // 9.5, outside the view, because each bound is scaled towards zero and not towards the middle
    // of the range.
    for (const HalfAxis& a : axes) {
        const int tx = WorldToWindowX(view, a.x);
        const int ty = WorldToWindowY(view, a.y);
        a.arrow(surface, tx, ty);
        // Each line starts again from the origin, since the previous lineTo left the current
        // position at another tip.
        surface.moveTo(ox, oy);
        surface.lineTo(tx, ty);
    }
}

void DrawSourceSymbol(Surface& surface, int px, int py) {
    const MarkSizes m = MarkSizesFor(surface.horzRes());
    const int c = m.symbolHalf;
    const int h = m.innerHalf;
    Box(surface, &Surface::rectangle, Red, {px - c, py - c, px + c, py + c});
    // The white centre has to come second, or the red square would cover it.
    Box(surface, &Surface::rectangle, White, {px - h, py - h, px + h, py + h});
}

void DrawSinkSymbol(Surface& surface, int px, int py) {
    const MarkSizes m = MarkSizesFor(surface.horzRes());
    const int c = m.symbolHalf;
    const int h = m.innerHalf;
    Box(surface, &Surface::ellipse, Green, {px - c, py - c, px + c, py + c});
    Box(surface, &Surface::ellipse, White, {px - h, py - h, px + h, py + h});
}

// The two halves meet at px, each c wide and 2c high: with c = 4 they are 4 by 8 pixels.
void DrawDipoleSymbol(Surface& surface, int px, int py) {
    const int c = MarkSizesFor(surface.horzRes()).symbolHalf;
    Box(surface, &Surface::ellipse, Green, {px - c, py - c, px, py + c});
    Box(surface, &Surface::ellipse, Red, {px, py - c, px + c, py + c});
}

// Subtracting 5 puts the glyph's centre dot, cell (5, 5), on (px, py) in both orientations.
// Mirroring flips rows only: row 9 is drawn at py + 4 normally and at py - 4 when mirrored. The
// glyph stays 11 pixels square on any device, as it does not use MarkSizesFor.
void DrawVortexSymbol(Surface& surface, int px, int py, bool mirrored) {
    for (int r = 0; r <= 10; ++r) {
        const int row = mirrored ? 10 - r : r;
        for (int k = 0; k <= 10; ++k) {
            if (VortexGlyphCell(r, k)) surface.setPixel(px + k - 5, py + row - 5, Blue);
        }
    }
}

void DrawSymbolFor(Surface& surface, std::int16_t kind, double intensity, int px, int py) {
    switch (kind) {
    case Source:
        if (intensity < 0.0) {
            DrawSinkSymbol(surface, px, py);
        } else {
            DrawSourceSymbol(surface, px, py);
        }
        break;
    case Vortex:
        // Written as a negated comparison, this mirrors the glyph for zero and also for NaN, the
        // same values that make the branch above draw a source and not a sink.
        DrawVortexSymbol(surface, px, py, !(intensity < 0.0));
        break;
    case Dipole:
        DrawDipoleSymbol(surface, px, py);
        break;
    default:
        break; // a kind only a foreign workfile brings has no symbol
    }
}

void DrawSingularitySymbols(Surface& surface, const SingularityTable& table, const ViewTransform& view) {
    for (const Singularity& s : table)
        DrawSymbolFor(surface, s.kind, s.intensity, WorldToWindowX(view, s.x), WorldToWindowY(view, s.y));
}

// The retained picture covers the whole client area, so axes drawn first remain visible only when
// there is no valid picture to copy. Symbols come last because the copy would hide them, and a
// picture kept by FinishEmission does not contain them.
void RepaintPlot(Surface& window, const FlowModel& model, const ViewTransform& view,
                 const RetainedPictureAccess& retained) {
    DrawAxes(window, model, view);
    if (retained.valid && retained.copyToWindow) retained.copyToWindow();
    DrawSingularitySymbols(window, model.table, view);
}

void FinishGoPicture(Surface& window, const FlowModel& model, const ViewTransform& view,
                     RetainedPictureAccess& retained) {
    DrawAxes(window, model, view);
    DrawSingularitySymbols(window, model.table, view);
    // The capture follows the drawing so that the retained picture includes the axes and symbols.
    if (retained.takeFromWindow) retained.takeFromWindow();
    retained.valid = true;
}

// Leaving the symbols out keeps them out of the retained picture too; RepaintPlot adds them from
// the current table at the next repaint.
void FinishEmission(Surface& window, const FlowModel& model, const ViewTransform& view,
                    RetainedPictureAccess& retained) {
    DrawAxes(window, model, view);
    if (retained.takeFromWindow) retained.takeFromWindow();
    retained.valid = true;
}

void RefreshPlot(RetainedPictureAccess& retained) {
    // The flag is cleared before the repaint is requested, so a repaint that ran at once would not
    // copy the old picture back.
    retained.valid = false;
    if (retained.invalidateWithErase) retained.invalidateWithErase();
}

void FinishPrintedPicture(Surface& page, const FlowModel& model, const ViewTransform& view) {
    DrawAxes(page, model, view);
    DrawSingularitySymbols(page, model.table, view);
}

} // namespace velkora
