// SPDX-License-Identifier: MIT
#include "web/rgba_surface.h"

#include <algorithm>

namespace velkora::web {

RgbaSurface::RgbaSurface(std::vector<std::uint8_t>& pixels, int width, int height, int horzRes, int vertRes)
    : SpanSurface(horzRes, vertRes, PixelRect{0, 0, width, height}), pixels_(pixels), width_(width) {
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
}

void RgbaSurface::clearWhite() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0xFF});
}

bool RgbaSurface::fillCells(const ColourCells& cells) {
    if (pen().style != Pen::Style::Null || rasterOp() != RasterOp::CopyPen) return false;
    // Cell by cell in drawing order, so that where cells overlap the later one wins, as with rectangles;
    // what this saves is the brush selection, the rectangle call and the clipping per cell, which cost
    // more than the few pixels of a cell.
    const std::size_t rows = cells.rowY.size();
    const PixelRect& clip = drawableBox();
    // A row's cut to the clip depends on the row alone: worked out once for all columns.
    rowTop_.resize(rows);
    rowBottom_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        const int y = cells.rowY[r];
        rowTop_[r] = std::max(std::min(y - cells.halfHeight, y + cells.halfHeight), clip.top);
        // With the null pen a rectangle's brush leaves out its last column and row.
        rowBottom_[r] = std::min(std::max(y - cells.halfHeight, y + cells.halfHeight) - 1, clip.bottom);
    }
    for (std::size_t c = 0; c < cells.columnX.size(); ++c) {
        const std::size_t cellsOfColumn =
            std::min(c + 1 == cells.columnX.size() ? cells.lastColumnRows : rows, rows);
        const int x = cells.columnX[c];
        const int left = std::max(std::min(x - cells.halfWidth, x + cells.halfWidth), clip.left);
        const int right = std::min(std::max(x - cells.halfWidth, x + cells.halfWidth) - 1, clip.right);
        if (left >= right) continue;
        const ColorRef* colours = cells.colours.data() + c * rows;
        for (std::size_t r = 0; r < cellsOfColumn; ++r) {
            const std::uint32_t word = 0xFF000000u | (colours[r] & 0x00FFFFFFu);
            for (int y = rowTop_[r]; y < rowBottom_[r]; ++y) {
                std::uint32_t* p = row(y);
                for (int px = left; px < right; ++px)
                    p[px] = word;
            }
        }
    }
    return true;
}

bool RgbaSurface::fillPolygons(const SolidPolygons& polygons) {
    if (pen().style != Pen::Style::Null || rasterOp() != RasterOp::CopyPen) return false;
    const std::size_t each = polygons.cornersEach;
    // Fewer than three corners enclose nothing, and the null pen draws no outline.
    if (each < 3) return true;
    const std::uint32_t word = 0xFF000000u | (polygons.colour & 0x00FFFFFFu);
    const PixelRect& clip = drawableBox();
    for (std::size_t first = 0; first + each <= polygons.corners.size(); first += each)
        scanPolygon(polygons.corners.subspan(first, each), [&](int y, int x0, int x1) {
            x0 = std::max(x0, clip.left);
            x1 = std::min(x1, clip.right);
            if (x0 < x1) std::fill(row(y) + x0, row(y) + x1, word);
        });
    return true;
}

void RgbaSurface::textOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    TextItem t;
    t.x = x;
    t.y = y;
    t.text = std::string(text);
    t.font = font();
    t.align = textAlign();
    t.color = textColor();
    t.opaque = backgroundMode() == BackgroundMode::Opaque;
    t.background = backgroundColor();
    t.clipped = clipped();
    t.clip = drawableBox();
    texts_.push_back(std::move(t));
}

void RgbaSurface::fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) {
    fillBlock(PixelRect{x0, y, x1, y + 1}, color, op);
}

void RgbaSurface::fillBlock(const PixelRect& box, ColorRef color, SpanOp op) {
    // Little-endian words 0xAABBGGRR are the bytes R, G, B, A: a ColorRef with an opaque alpha. The raster
    // operations change the colour bits alone (NOT (c XOR p) is p XOR NOT c) and keep the alpha.
    const std::uint32_t rgb = color & 0x00FFFFFFu;
    const std::uint32_t word = 0xFF000000u | rgb;
    const std::uint32_t flip = op == SpanOp::NotXor ? (~rgb & 0x00FFFFFFu) : 0x00FFFFFFu;
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* p = row(y);
        if (op == SpanOp::Copy) {
            std::fill(p + box.left, p + box.right, word);
        } else {
            for (int x = box.left; x < box.right; ++x)
                p[x] ^= flip;
        }
    }
}

} // namespace velkora::web
