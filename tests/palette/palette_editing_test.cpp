// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "palette/palette_editing.h"
#include "platform/recording_surface.h"

using namespace velkora;

namespace {

// Takes plain ints and narrows them to the 16-bit fields, so tests can pass literals. Only the two
// markers are set; currentIndex keeps its default unless a test assigns it. An index of -1 stands
// for a marker that is not set.
PaletteMarks Marks(int first, int last) {
    PaletteMarks m;
    m.firstIndex = static_cast<std::int16_t>(first);
    m.lastIndex = static_cast<std::int16_t>(last);
    return m;
}

/// A palette whose every entry differs from its neighbours, to see which entries a ramp wrote.
ColorPalette Distinct() {
    ColorPalette p;
    // Red counts up and blue counts down, so no two entries are equal. The mask keeps green within
    // a byte: entry 40 gets 280 & 0xFF = 24.
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(i, (i * 7) & 0xFF, 255 - i);
    return p;
}

} // namespace

TEST(ShadeRange, BlackToWhiteOverTenCellsStopsShortOfWhite) {
    ColorPalette p = Distinct();
    p[0] = MakeColorRef(0, 0, 0);
    p[10] = MakeColorRef(255, 255, 255);
    // Copied after both end colours are set, so the later comparisons cover the markers as well as
    // the untouched entries.
    const ColorPalette before = p;
    PaletteMarks m = Marks(0, 10);
    const ShadedCells cells = ShadeRange(p, m);
    // The step is 255 / 10 = 25 in whole numbers. Entry 9 therefore holds 225, and the remainder
    // shows up as a larger last jump of 30 to the marker's 255.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(p[i], MakeColorRef(25 * i, 25 * i, 25 * i)) << i;
    EXPECT_EQ(p[0], before[0]);
    EXPECT_EQ(p[10], before[10]) << "the markers keep their colours";
    for (int i = 11; i < PaletteSize; ++i)
        ASSERT_EQ(p[i], before[i]) << i;
    EXPECT_EQ(m, Marks(0, 10));
    EXPECT_EQ(cells.lower, 0);
    EXPECT_EQ(cells.upper, 10);
}

TEST(ShadeRange, FirstAboveLastSwapsTheMarkersAndRampsFromTheFirstMarkersSide) {
    ColorPalette p = Distinct();
    p[3] = MakeColorRef(200, 10, 0);   // the last marker
    p[10] = MakeColorRef(60, 80, 255); // the first marker
    PaletteMarks m = Marks(10, 3);
    // Lies between the two markers, so a swap or fill that disturbed the current cell would show.
    m.currentIndex = 5;
    const ShadedCells cells = ShadeRange(p, m);
    EXPECT_EQ(m.firstIndex, 3);
    EXPECT_EQ(m.lastIndex, 10);
    EXPECT_EQ(m.currentIndex, 5);
    // n = 7; steps (200-60)/7 = 20, (10-80)/7 = -10, (0-255)/7 = -36 (truncated toward zero).
    EXPECT_EQ(p[9], MakeColorRef(80, 70, 219)) << "entry 10's colour plus one step toward entry 3";
    // k counts cells away from entry 10, whose colour stays the base although the markers have
    // been swapped. The side matters because the remainder collects at the far end: at k = 6,
    // entry 4 has blue 255 - 216 = 39, while a ramp counted from entry 3 would give 36.
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(p[10 - k], MakeColorRef(60 + 20 * k, 80 - 10 * k, 255 - 36 * k)) << k;
    EXPECT_EQ(p[3], MakeColorRef(200, 10, 0));
    EXPECT_EQ(p[10], MakeColorRef(60, 80, 255));
    EXPECT_EQ(cells.lower, 3);
    EXPECT_EQ(cells.upper, 10);
}

TEST(ShadeRange, FallingStepsTruncateTowardZero) {
    ColorPalette p;
    p[20] = MakeColorRef(100, 0, 7);
    p[23] = MakeColorRef(0, 100, 0);
    PaletteMarks m = Marks(20, 23);
    (void)ShadeRange(p, m);
    // -100 / 3 is -33, not -34: the ramp ends at 34, above the far colour's 0.
    EXPECT_EQ(p[21], MakeColorRef(67, 33, 5));
    // Two whole steps from entry 20: red 100 - 66 = 34, green 0 + 66 = 66, and blue 7 - 4 = 3,
    // since -7 / 3 truncates to -2.
    EXPECT_EQ(p[22], MakeColorRef(34, 66, 3));
}

TEST(ShadeRange, WrittenEntriesGetAZeroReservedByteAndMarkersKeepTheirs) {
    ColorPalette p;
    p[0] = 0x7F000000u | MakeColorRef(0, 0, 0);
    p[4] = 0x7F000000u | MakeColorRef(40, 40, 40);
    // The entry to be overwritten starts with a non-zero reserved byte, so the whole-value
    // comparison below passes only if the fill replaces that byte too.
    p[2] = 0x55000000u;
    PaletteMarks m = Marks(0, 4);
    (void)ShadeRange(p, m);
    EXPECT_EQ(p[2], MakeColorRef(20, 20, 20));
    EXPECT_EQ(p[0] >> 24, 0x7Fu);
    EXPECT_EQ(p[4] >> 24, 0x7Fu);
}

TEST(ShadeRange, CasesThatChangeNoColour) {
    struct Case {
        const char* what;
        int first, last;
        int firstAfter, lastAfter;
    } cases[] = {
        {"no first marker", -1, 9, -1, 9},
        {"no last marker", 9, -1, 9, -1},
        {"no markers", -1, -1, -1, -1},
        {"both on one cell", 40, 40, 40, 40},
        {"neighbours in order", 7, 8, 7, 8},
        // The swap comes before the (empty) fill, so reversed neighbours still trade places.
        {"neighbours reversed", 8, 7, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColorPalette p = Distinct();
        PaletteMarks m = Marks(c.first, c.last);
        (void)ShadeRange(p, m);
        // Compares the full table, marker cells included, with a freshly built copy.
        EXPECT_EQ(p, Distinct());
        EXPECT_EQ(m.firstIndex, c.firstAfter);
        EXPECT_EQ(m.lastIndex, c.lastAfter);
    }
}

TEST(ShadeRange, AnAllBlackPaletteStaysBlack) {
    ColorPalette p;
    // Reversed markers take the swapping path as well; every channel step is 0 / 183 = 0, so the
    // fill writes black over black.
    PaletteMarks m = Marks(200, 17);
    (void)ShadeRange(p, m);
    EXPECT_EQ(p, ColorPalette{});
}

TEST(InvertPalette, EachChannelBecomes256MinusItselfModulo256) {
    // Zero is the edge case: 256 - 0 wraps back to 0, so black stays black instead of turning
    // white. 128 is its own inverse.
    struct Case {
        ColorRef in, out;
    } cases[] = {
        {MakeColorRef(0, 128, 255), MakeColorRef(0, 128, 1)},
        {MakeColorRef(0, 0, 0), MakeColorRef(0, 0, 0)},
        {MakeColorRef(1, 255, 100), MakeColorRef(255, 1, 156)},
        {0x12000000u | MakeColorRef(10, 20, 30), MakeColorRef(246, 236, 226)}, // reserved byte cleared
    };
    ColorPalette p = Distinct();
    for (int i = 0; i < 4; ++i)
        p[i] = cases[i].in;
    InvertPalette(p);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p[i], cases[i].out) << i;
    InvertPalette(p);
    EXPECT_EQ(p[3], MakeColorRef(10, 20, 30)) << "twice restores the colour, not the reserved byte";
    // These entries began with a zero reserved byte, so two inversions restore them exactly: 256 -
    // (256 - x) is x modulo 256.
    for (int i = 4; i < PaletteSize; ++i)
        ASSERT_EQ(p[i], Distinct()[i]) << i;
}

TEST(PaletteGrid, CellsAreSixteenPixelSquaresRowByRow) {
    // Right and bottom are exclusive, so neighbouring cells share an edge value but no pixel.
    // Index 17 is column 1, row 1.
    EXPECT_EQ(PaletteCellRect(0), (PixelRect{0, 0, 16, 16}));
    EXPECT_EQ(PaletteCellRect(17), (PixelRect{16, 16, 32, 32}));
    EXPECT_EQ(PaletteCellRect(255), (PixelRect{240, 240, 256, 256}));
    // Point (100, 37) is column 6, row 2, hence 2 * 16 + 6 = 38. The negative points matter
    // because -1 / 16 truncates to 0 in C++, so division alone would place them in the first
    // column or row.
    struct Hit {
        int x, y, cell;
    } hits[] = {{0, 0, 0},    {15, 15, 0},  {16, 0, 1},  {0, 16, 16}, {255, 255, 255},
                {256, 0, -1}, {0, 256, -1}, {-1, 5, -1}, {5, -1, -1}, {100, 37, 38}};
    for (const Hit& h : hits)
        EXPECT_EQ(PaletteCellAt(h.x, h.y), h.cell) << h.x << "," << h.y;
    // Round trip for each cell through its first and last pixel; the last one is right - 1, bottom
    // - 1 because of the exclusive edges.
    for (int i = 0; i < PaletteSize; ++i) {
        const PixelRect r = PaletteCellRect(i);
        ASSERT_EQ(PaletteCellAt(r.left, r.top), i);
        ASSERT_EQ(PaletteCellAt(r.right - 1, r.bottom - 1), i);
    }
}

TEST(PaletteGrid, MarksAreOutlinesWithOppositeDiagonals) {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(0, 0, 200);
    PaletteMarks m;
    m.currentIndex = 1;
    m.firstIndex = 2;
    m.lastIndex = 3;
    RecordingSurface s(640, 480, 256, 256);
    PaintPaletteGrid(s, p, m);
    // A plain cell: filled, with the background left in its last row and column.
    EXPECT_EQ(s.pixel(0, 0), MakeColorRef(0, 0, 200));
    EXPECT_EQ(s.pixel(14, 14), MakeColorRef(0, 0, 200));
    EXPECT_EQ(s.pixel(15, 15), 0xFFFFFFu);
    // Current cell 1 (left 16): a black outline from (17, 1) to (29, 13), nothing across it.
    for (const auto& [x, y] : {std::pair{17, 1}, {29, 1}, {29, 13}, {17, 13}, {23, 1}, {17, 7}})
        EXPECT_EQ(s.pixel(x, y), 0x000000u) << x << "," << y;
    // The cell's centre, offset (7, 7), lies on both possible diagonals, so the fill colour here
    // rules out either one.
    EXPECT_EQ(s.pixel(23, 7), MakeColorRef(0, 0, 200));
    // First (cell 2, left 32): white outline and the diagonal rising from bottom left to top right.
    EXPECT_EQ(s.pixel(33, 1), 0xFFFFFFu);
    // Offset (8, 6) within the cell: on the rising diagonal x + y is 14, as at its corners (1, 13)
    // and (13, 1).
    EXPECT_EQ(s.pixel(40, 6), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(36, 6), MakeColorRef(0, 0, 200));
    // Last (cell 3, left 48): the falling diagonal.
    EXPECT_EQ(s.pixel(54, 6), 0xFFFFFFu);
    EXPECT_EQ(s.pixel(56, 4), MakeColorRef(0, 0, 200));

    // One cell both first and last shows a cross.
    m.firstIndex = m.lastIndex = 4;
    // A fresh surface, painted through the single-cell call, keeps the earlier grid's pixels out
    // of this check.
    RecordingSurface both(640, 480, 256, 256);
    PaintPaletteCell(both, p, m, 4);
    // Cell 4 starts at x = 64. Offsets (4, 4) and (9, 9) lie on the falling arm, (10, 4) and (5,
    // 9) on the rising one; (7, 4) falls between the arms and keeps the fill.
    EXPECT_EQ(both.pixel(64 + 4, 4), 0xFFFFFFu);
    EXPECT_EQ(both.pixel(64 + 10, 4), 0xFFFFFFu);
    EXPECT_EQ(both.pixel(64 + 5, 9), 0xFFFFFFu);
    EXPECT_EQ(both.pixel(64 + 9, 9), 0xFFFFFFu);
    EXPECT_EQ(both.pixel(64 + 7, 4), MakeColorRef(0, 0, 200));
}
