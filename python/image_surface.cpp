// SPDX-License-Identifier: MIT
#include "image_surface.h"

#include <cstddef>

namespace velkora::python {

// Paints pictures into memory: the constructor fills width times height pixels with white,
// fillSpan writes horizontal runs of them with one of three raster operations, and copyRgb unpacks
// the result into bytes. Every write is masked to 24 bits, so the top byte of a pixel stays zero.
ImageSurface::ImageSurface(int width, int height, int horzRes, int vertRes)
    : SpanSurface(horzRes, vertRes, PixelRect{0, 0, width, height}), width_(width), height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFF) {}

void ImageSurface::textOut(int, int, std::string_view) {
    ++textsLeftOut_;
}

void ImageSurface::fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) {
    ColorRef* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    switch (op) {
    case SpanOp::Copy:
        for (int x = x0; x < x1; ++x)
            row[x] = color & 0xFFFFFF;
        break;
    case SpanOp::NotXor:
        // Painting the same colour twice restores the pixel: 0x0000FF over white gives 0x0000FF,
        // and once more gives white again.
        for (int x = x0; x < x1; ++x)
            row[x] = ~(color ^ row[x]) & 0xFFFFFF;
        break;
    case SpanOp::Invert:
        for (int x = x0; x < x1; ++x)
            row[x] = ~row[x] & 0xFFFFFF;
        break;
    }
}

void ImageSurface::copyRgb(std::uint8_t* out) const {
    for (const ColorRef c : pixels_) {
        *out++ = static_cast<std::uint8_t>(c & 0xFF);
        *out++ = static_cast<std::uint8_t>((c >> 8) & 0xFF);
        *out++ = static_cast<std::uint8_t>((c >> 16) & 0xFF);
    }
}

} // namespace velkora::python
