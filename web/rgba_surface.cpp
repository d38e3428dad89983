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
