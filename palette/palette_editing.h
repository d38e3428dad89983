// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "palette/color_palette.h"
#include "platform/surface.h"

namespace velkora {

/// \brief Side of one palette-grid cell in pixels; the grid is 16 x 16 cells, 256 x 256 pixels.
inline constexpr int PaletteCellSize = 16;
/// \brief Cells per row (and rows) of the palette grid.
inline constexpr int PaletteGridColumns = 16;
/// \brief Width and height of the palette grid in pixels.
inline constexpr int PaletteGridPixels = PaletteCellSize * PaletteGridColumns;

/// \brief The palette editor's selection and markers. They outlive the editor, so the selection and the
/// marks are where the user left them when it opens again.
struct PaletteMarks {
    std::int16_t currentIndex = 0;  ///< the selected cell
    std::int16_t previousIndex = 0; ///< the cell selected before it
    std::int16_t firstIndex = -1;   ///< the cell marked "first"; -1 none
    std::int16_t lastIndex = -1;    ///< the cell marked "last"; -1 none
    friend bool operator==(const PaletteMarks&, const PaletteMarks&) = default;
};

/// \brief Cell i's rectangle in the grid: row i div 16, column i mod 16, 16 pixels a side (right and
/// bottom excluded).
[[nodiscard]] PixelRect PaletteCellRect(int index);

/// \brief The first cell, in index order, whose rectangle holds the point (left and top edges inside,
/// right and bottom outside); -1 when the point is in none.
[[nodiscard]] int PaletteCellAt(int x, int y);

/// \brief Paints one cell of the grid: its colour (filled with the null pen, so the white background
/// shows as a line between cells), then the black outline when it is the current cell, the white
/// outline with a rising diagonal when it is the first marker and the white outline with a falling
/// diagonal when it is the last (a cross when both). Pen and brush are put back afterwards.
void PaintPaletteCell(Surface& surface, const ColorPalette& palette, const PaletteMarks& marks, int index);

/// \brief Paints all 256 cells as PaintPaletteCell does.
void PaintPaletteGrid(Surface& surface, const ColorPalette& palette, const PaletteMarks& marks);

/// \brief The cells a ShadeRange touched, lower to upper inclusive (the markers, whose marks may have
/// swapped, and the ramp between them); empty (lower > upper) when it did nothing.
struct ShadedCells {
    int lower = 0;
    int upper = -1;
    [[nodiscard]] bool empty() const { return lower > upper; }
};

/// \brief Fills the entries strictly between the first and last markers with a ramp from the first
/// marker's colour towards the last's, in steps (far - near) / n truncated in 16-bit integers, so the
/// ramp stops short of the far colour. The k-th entry counted from the first marker's side gets
/// near + k x step. When the first marker lies above the last, the two swap (the first becomes the lower
/// index) while the ramp still runs from the old first marker's side. Nothing happens without both
/// markers, with both on one cell, or with a marker outside the palette. The marker entries keep their
/// colours; written entries get a zero reserved byte.
ShadedCells ShadeRange(ColorPalette& palette, PaletteMarks& marks);

/// \brief Each of red, green and blue becomes (256 - c) mod 256 and the reserved byte 0, in every entry:
/// black stays black and 255 becomes 1, so inverting twice gives the palette back.
void InvertPalette(ColorPalette& palette);

} // namespace velkora
