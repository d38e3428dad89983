// SPDX-License-Identifier: MIT
#include "platform/recording_surface.h"

#include <algorithm>

namespace velkora {

// Logs each drawing or state call as a SurfaceOp and passes it on to SpanSurface, whose spans come
// back through fillSpan to change the pixel array. State setters call the base first and log
// afterwards, so the entry shows the new state; drawing calls log first, while the old position is
// still there to read. This constructor leaves the pixel array empty, and fillSpan then does
// nothing.
RecordingSurface::RecordingSurface(int horzRes, int vertRes)
    : SpanSurface(horzRes, vertRes, PixelRect{0, 0, horzRes, vertRes}) {}

// Negative sizes count as 0, which gives a surface that only records. The pixel array is sized
// from width_ and height_, so these must stay declared before pixels_ in the class. The device
// size is separate from the image size and does not affect the array.
RecordingSurface::RecordingSurface(int horzRes, int vertRes, int width, int height, ColorRef background)
    : SpanSurface(horzRes, vertRes, PixelRect{0, 0, std::max(0, width), std::max(0, height)}),
      width_(std::max(0, width)), height_(std::max(0, height)), background_(background),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

// Appends an entry with a snapshot of the current state; the caller fills in the arguments. The
// reference points into ops_ and holds only until the next entry is added, so callers finish with
// it before they call the base.
SurfaceOp& RecordingSurface::record(SurfaceOp::Kind kind) {
    SurfaceOp& op = ops_.emplace_back();
    op.kind = kind;
    op.pen = pen();
    op.brush = brush();
    op.font = font();
    op.rasterOp = rasterOp();
    op.textAlign = textAlign();
    op.backgroundMode = backgroundMode();
    return op;
}

Pen RecordingSurface::selectPen(const Pen& p) {
    const Pen previous = SpanSurface::selectPen(p);
    record(SurfaceOp::Kind::SelectPen);
    return previous;
}

Brush RecordingSurface::selectBrush(const Brush& b) {
    const Brush previous = SpanSurface::selectBrush(b);
    record(SurfaceOp::Kind::SelectBrush);
    return previous;
}

Font RecordingSurface::selectFont(const Font& f) {
    Font previous = SpanSurface::selectFont(f);
    record(SurfaceOp::Kind::SelectFont);
    return previous;
}

RasterOp RecordingSurface::setRasterOp(RasterOp op) {
    const RasterOp previous = SpanSurface::setRasterOp(op);
    record(SurfaceOp::Kind::SetRasterOp);
    return previous;
}

TextAlign RecordingSurface::setTextAlign(TextAlign align) {
    const TextAlign previous = SpanSurface::setTextAlign(align);
    record(SurfaceOp::Kind::SetTextAlign);
    return previous;
}

ColorRef RecordingSurface::setTextColor(ColorRef color) {
    const ColorRef previous = SpanSurface::setTextColor(color);
    // The snapshot has no text colour, so the entry carries it in its own color field.
    record(SurfaceOp::Kind::SetTextColor).color = color;
    return previous;
}

ColorRef RecordingSurface::setBackgroundColor(ColorRef color) {
    const ColorRef previous = SpanSurface::setBackgroundColor(color);
    record(SurfaceOp::Kind::SetBackgroundColor).color = color;
    return previous;
}

BackgroundMode RecordingSurface::setBackgroundMode(BackgroundMode mode) {
    const BackgroundMode previous = SpanSurface::setBackgroundMode(mode);
    record(SurfaceOp::Kind::SetBackgroundMode);
    return previous;
}

void RecordingSurface::moveTo(int x, int y) {
    record(SurfaceOp::Kind::MoveTo).points = {{x, y}};
    SpanSurface::moveTo(x, y);
}

void RecordingSurface::lineTo(int x, int y) {
    // The start has to be read before the base call moves the position: from (2, 3), a line to (7,
    // 3) is logged as those two points in that order.
    record(SurfaceOp::Kind::LineTo).points = {currentPosition(), {x, y}};
    SpanSurface::lineTo(x, y);
}

void RecordingSurface::polyline(std::span<const PixelPoint> points) {
    // The vertices are copied, so the entry stays valid after the caller's span is gone; an empty
    // span is logged with no points.
    record(SurfaceOp::Kind::Polyline).points.assign(points.begin(), points.end());
    SpanSurface::polyline(points);
}

void RecordingSurface::polygon(std::span<const PixelPoint> points) {
    record(SurfaceOp::Kind::Polygon).points.assign(points.begin(), points.end());
    SpanSurface::polygon(points);
}

void RecordingSurface::rectangle(const PixelRect& box) {
    record(SurfaceOp::Kind::Rectangle).rect = box;
    SpanSurface::rectangle(box);
}

void RecordingSurface::ellipse(const PixelRect& box) {
    record(SurfaceOp::Kind::Ellipse).rect = box;
    SpanSurface::ellipse(box);
}

void RecordingSurface::setPixel(int x, int y, ColorRef color) {
    SurfaceOp& op = record(SurfaceOp::Kind::SetPixel);
    op.points = {{x, y}};
    op.color = color;
    SpanSurface::setPixel(x, y, color);
}

void RecordingSurface::fillRect(const PixelRect& box, ColorRef color) {
    SurfaceOp& op = record(SurfaceOp::Kind::FillRect);
    op.rect = box;
    op.color = color;
    SpanSurface::fillRect(box, color);
}

void RecordingSurface::drawFocusRect(const PixelRect& box) {
    record(SurfaceOp::Kind::FocusRect).rect = box;
    SpanSurface::drawFocusRect(box);
}

void RecordingSurface::textOut(int x, int y, std::string_view text) {
    SurfaceOp& op = record(SurfaceOp::Kind::Text);
    op.points = {{x, y}};
    op.text = std::string(text);
    // The text colour in force is kept here, as the snapshot leaves it out. The base is not
    // called, so text changes no pixels.
    op.color = textColor();
}

void RecordingSurface::setClipRect(const PixelRect& box) {
    record(SurfaceOp::Kind::SetClip).rect = box;
    SpanSurface::setClipRect(box);
}

void RecordingSurface::clearClip() {
    record(SurfaceOp::Kind::ClearClip);
    SpanSurface::clearClip();
}

std::size_t RecordingSurface::count(SurfaceOp::Kind kind) const {
    return static_cast<std::size_t>(
        std::count_if(ops_.begin(), ops_.end(), [kind](const SurfaceOp& op) { return op.kind == kind; }));
}

// Returns copies, which stay usable after clearOps or further recording.
std::vector<SurfaceOp> RecordingSurface::opsOf(SurfaceOp::Kind kind) const {
    std::vector<SurfaceOp> out;
    for (const SurfaceOp& op : ops_) {
        if (op.kind == kind) out.push_back(op);
    }
    return out;
}

ColorRef RecordingSurface::pixel(int x, int y) const {
    // Without an image both sizes are 0, so this test catches every position and the background
    // comes back.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return background_;
    // Rows lie one after another from the top: in an image 100 wide, (5, 2) is element 205.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

// Compares final colours, so a pixel painted twice counts once, and one painted in the background
// colour or inverted back to it does not count.
std::size_t RecordingSurface::paintedCount() const {
    return static_cast<std::size_t>(
        std::count_if(pixels_.begin(), pixels_.end(), [this](ColorRef c) { return c != background_; }));
}

void RecordingSurface::fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) {
    if (pixels_.empty()) return;
    // Neither the row nor the columns are checked here, so the span must already be cut to the
    // image. x1 is exclusive: a span from 3 to 6 changes columns 3, 4 and 5.
    ColorRef* row = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    for (int x = x0; x < x1; ++x) {
        ColorRef& p = row[x];
        switch (op) {
        case SpanOp::Copy:
            p = color & 0xFFFFFF;
            break;
        case SpanOp::NotXor:
            // Drawing the same colour twice restores the pixel: 0x0000FF over white 0xFFFFFF gives
            // 0x0000FF, and once more gives 0xFFFFFF. The mask clears the top byte that the
            // complement sets, so colours still compare equal.
            p = ~(color ^ p) & 0xFFFFFF;
            break;
        case SpanOp::Invert:
            // The span's colour plays no part here; white becomes 0 and a second pass brings it
            // back.
            p = ~p & 0xFFFFFF;
            break;
        }
    }
}

} // namespace velkora
