// SPDX-License-Identifier: MIT
#include "palette/palette_editing.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace velkora {

namespace {

// Marks can be -1 when not set, so an index is checked here before it is used on the palette.
bool InPalette(int index) {
    return index >= 0 && index < PaletteSize;
}

/// The outline the marks share: from (left + 1, top + 1) round to (left + 1, bottom - 3), inside the
/// cell so that neighbouring marks never touch.
void DrawMarkOutline(Surface& surface, const PixelRect& c) {
    // The first point is repeated at the end because a polyline does not close itself.
    const std::array<PixelPoint, 5> outline{{{c.left + 1, c.top + 1},
                                             {c.right - 3, c.top + 1},
                                             {c.right - 3, c.bottom - 3},
                                             {c.left + 1, c.bottom - 3},
                                             {c.left + 1, c.top + 1}}};
    surface.polyline(outline);
}

} // namespace

// Cells run row by row: with 16 columns, index 35 is column 3 of row 2. Right and bottom are
// exclusive and equal the next cell's left and top.
PixelRect PaletteCellRect(int index) {
    const int left = PaletteCellSize * (index % PaletteGridColumns);
    const int top = PaletteCellSize * (index / PaletteGridColumns);
    return {left, top, left + PaletteCellSize, top + PaletteCellSize};
}

int PaletteCellAt(int x, int y) {
    // Negative values need their own test: division truncates toward zero, so an x of -1 would
    // otherwise count as column 0.
    if (x < 0 || y < 0 || x >= PaletteGridPixels || y >= PaletteGridPixels) return -1;
    return (y / PaletteCellSize) * PaletteGridColumns + x / PaletteCellSize;
}

void PaintPaletteCell(Surface& surface, const ColorPalette& palette, const PaletteMarks& marks, int index) {
    if (!InPalette(index)) return;
    const PixelRect cell = PaletteCellRect(index);
    {
        // The inner scope ends the null pen and the fill brush before the marks are drawn. The
        // fill comes first because the marks lie on top of it, and the white marker outlines later
        // cover the black selection outline.
        const ScopedPen none(surface, Pen::Null());
        const ScopedBrush fill(surface, Brush::Solid(PaletteBrushColor(palette[index])));
        surface.rectangle(cell);
    }
    if (marks.currentIndex == index) {
        const ScopedPen black(surface, Pen::Solid(0x000000));
        DrawMarkOutline(surface, cell);
    }
    // The two marker diagonals run opposite ways, so a cell that is both shows a cross.
    if (marks.firstIndex == index) {
        const ScopedPen white(surface, Pen::Solid(0xFFFFFF));
        DrawMarkOutline(surface, cell);
        surface.moveTo(cell.right - 3, cell.top + 1);
        surface.lineTo(cell.left + 1, cell.bottom - 3);
    }
    if (marks.lastIndex == index) {
        const ScopedPen white(surface, Pen::Solid(0xFFFFFF));
        DrawMarkOutline(surface, cell);
        surface.moveTo(cell.left + 1, cell.top + 1);
        surface.lineTo(cell.right - 3, cell.bottom - 3);
    }
}

void PaintPaletteGrid(Surface& surface, const ColorPalette& palette, const PaletteMarks& marks) {
    for (int i = 0; i < PaletteSize; ++i)
        PaintPaletteCell(surface, palette, marks, i);
}

ShadedCells ShadeRange(ColorPalette& palette, PaletteMarks& marks) {
    const int first = marks.firstIndex;
    const int last = marks.lastIndex;
    // Nothing is changed in these cases. Equal markers must stop here because `n` would be 0 and
    // the step would divide by it.
    if (!InPalette(first) || !InPalette(last) || first == last) return {};

    const ColorRef fromColour = palette[first];
    const ColorRef toColour = palette[last];
    const auto n = static_cast<std::int16_t>(std::abs(last - first));
    // 16-bit steps truncated toward zero: the ramp stops short of the far colour.
    const auto step = [n](int from, int to) { return static_cast<std::int16_t>((to - from) / n); };
    const std::int16_t dR = step(RedOf(fromColour), RedOf(toColour));
    const std::int16_t dG = step(GreenOf(fromColour), GreenOf(toColour));
    const std::int16_t dB = step(BlueOf(fromColour), BlueOf(toColour));
    // Starts one step in, since the first marker's own entry keeps its colour. With red 0 at index
    // 10 and 255 at index 14, the step is 255 / 4 = 63, entries 11 to 13 get 63, 126 and 189, and
    // entry 14 stays 255.
    auto r = static_cast<std::int16_t>(RedOf(fromColour) + dR);
    auto g = static_cast<std::int16_t>(GreenOf(fromColour) + dG);
    auto b = static_cast<std::int16_t>(BlueOf(fromColour) + dB);

    // Noted before the swap, because the loop still needs the original direction. With first 14
    // and last 10 the entries are written as 13, 12, 11, while the markers end up as 10 and 14.
    // Neighbouring markers leave nothing to fill but are still put in order.
    const bool swapped = first > last;
    if (swapped) std::swap(marks.firstIndex, marks.lastIndex);
    const int lower = marks.firstIndex;
    const int upper = marks.lastIndex;

    // Counted from the side where the first marker stood, whichever index that is.
    for (int k = 1; k < n; ++k) {
        palette[swapped ? upper - k : lower + k] = MakeColorRef(r & 0xFF, g & 0xFF, b & 0xFF);
        r = static_cast<std::int16_t>(r + dR);
        g = static_cast<std::int16_t>(g + dG);
        b = static_cast<std::int16_t>(b + dB);
    }
    return {lower, upper};
}

// Negates each channel modulo 256: 1 becomes 255, 128 stays 128, and the remainder turns the 256
// that 0 would give back into 0. Applying it twice restores the red, green and blue values.
void InvertPalette(ColorPalette& palette) {
    for (ColorRef& c : palette.entries)
        c = MakeColorRef((256 - RedOf(c)) % 256, (256 - GreenOf(c)) % 256, (256 - BlueOf(c)) % 256);
}

} // namespace velkora
