// SPDX-License-Identifier: MIT
#include "platform/span_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace velkora {

namespace {

// Boxes may arrive with their corners in any order; sorting each axis gives left <= right and top
// <= bottom, which the width and row arithmetic of the callers relies on.
PixelRect Normalized(const PixelRect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    PixelRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    // Boxes that don't meet collapse to zero size instead of a negative one: columns 0..10 against
    // 20..30 give left 20, right 10, and right is raised to 20.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

/// One row of an ellipse: the covered pixels first .. last, or none.
struct RowSpan {
    // The default is an uncovered row, which `return {}` gives. `last` is included, unlike the
    // right edge of a PixelRect, so callers add 1.
    bool covered = false;
    int first = 0;
    int last = 0;
};

/// Pixels whose centres lie inside the ellipse inscribed in the real box [l, r] x [t, b].
RowSpan EllipseRow(const PixelRect& box, int y) {
    const double cx = (box.left + box.right) / 2.0;
    const double cy = (box.top + box.bottom) / 2.0;
    const double a = (box.right - box.left) / 2.0;
    const double b = (box.bottom - box.top) / 2.0;
    // This test must come before the division: a row inside the box implies a height above zero,
    // so b cannot be 0 below.
    if (y < box.top || y >= box.bottom) return {};
    const double dy = (y + 0.5 - cy) / b;
    const double rest = 1.0 - dy * dy;
    if (rest < 0.0) return {};
    const double half = a * std::sqrt(rest);
    // Pixel x has its centre at x + 0.5, hence the 0.5 taken off before rounding inwards. For box
    // (0, 0)-(4, 4) and y = 0, dy is -0.75 and half about 1.32, so the row covers pixels 1 to 2.
    const int first = static_cast<int>(std::ceil(cx - half - 0.5));
    const int last = static_cast<int>(std::floor(cx + half - 0.5));
    // Near the tip of a narrow ellipse the row can pass between two pixel centres and cover none.
    if (last < first) return {};
    return {true, first, last};
}

} // namespace

SpanSurface::SpanSurface(int horzRes, int vertRes, const PixelRect& area)
    : horzRes_(horzRes), vertRes_(vertRes), area_(Normalized(area)), limit_(area_) {}

// Cuts the run to limit_ and drops what is left empty, which keeps the promise made to fillSpan.
void SpanSurface::span(int y, int x0, int x1, ColorRef color, SpanOp op) {
    if (y < limit_.top || y >= limit_.bottom) return;
    x0 = std::max(x0, limit_.left);
    x1 = std::min(x1, limit_.right);
    if (x0 >= x1) return;
    fillSpan(y, x0, x1, color, op);
}

void SpanSurface::flushRun() {
    if (!runOpen_) return;
    runOpen_ = false;
    span(runY_, runX0_, runX1_, pen().color, drawOp());
}

// Thin pens only extend the open run, to the right or to the left depending on the line's
// direction; any other pixel paints the old run and opens a new one. Wide pens paint their square
// at once; an even width reaches one pixel further right and down, so width 4 covers x - 1 to x +
// 2.
void SpanSurface::penPixel(int x, int y) {
    if (pen().width <= 1) {
        if (runOpen_ && y == runY_ && x == runX1_) {
            runX1_ = x + 1;
            return;
        }
        if (runOpen_ && y == runY_ && x == runX0_ - 1) {
            runX0_ = x;
            return;
        }
        flushRun();
        runOpen_ = true;
        runY_ = y;
        runX0_ = x;
        runX1_ = x + 1;
        return;
    }
    const int h = (pen().width - 1) / 2;
    for (int row = y - h; row < y - h + pen().width; ++row)
        span(row, x - h, x - h + pen().width, pen().color, drawOp());
}

void SpanSurface::lineSpans(PixelPoint from, PixelPoint to) {
    if (pen().style == Pen::Style::Null) return;
    // Bresenham; the loop stops before plotting the end point, which the next segment owns.
    long x = from.x;
    long y = from.y;
    const long dx = std::labs(static_cast<long>(to.x) - from.x);
    const long dy = -std::labs(static_cast<long>(to.y) - from.y);
    const long stepX = from.x < to.x ? 1 : -1;
    const long stepY = from.y < to.y ? 1 : -1;
    // dy is held negative, so err sums both axes. From (0, 0) to (3, 1) err starts at 2 and the
    // pixels are (0, 0), (1, 0) and (2, 1), painted as two runs. Equal end points draw nothing.
    long err = dx + dy;
    while (x != to.x || y != to.y) {
        penPixel(static_cast<int>(x), static_cast<int>(y));
        // Taken once, before either step, because both tests must see the same error; when both
        // pass, the move is diagonal.
        const long e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
    // No run outlives its line, so a later change of pen, raster operation or clip cannot affect
    // pixels still waiting.
    flushRun();
}

void SpanSurface::block(int left, int top, int right, int bottom, ColorRef color, SpanOp op) {
    const PixelRect r = Intersection(PixelRect{left, top, right, bottom}, limit_);
    if (r.left >= r.right || r.top >= r.bottom) return;
    fillBlock(r, color, op);
}

void SpanSurface::fillBlock(const PixelRect& box, ColorRef color, SpanOp op) {
    for (int y = box.top; y < box.bottom; ++y)
        fillSpan(y, box.left, box.right, color, op);
}

// Doesn't look at the pen's style: callers deal with the null pen first. The hollow brush, by
// contrast, is handled inside brushBox.
void SpanSurface::penBox(int left, int top, int right, int bottom) {
    block(left, top, right, bottom, pen().color, drawOp());
}

void SpanSurface::brushBox(int left, int top, int right, int bottom) {
    if (brush().style == Brush::Style::Hollow) return;
    block(left, top, right, bottom, brush().color, drawOp());
}

void SpanSurface::moveTo(int x, int y) {
    current_ = {x, y};
}

void SpanSurface::lineTo(int x, int y) {
    lineSpans(current_, {x, y});
    current_ = {x, y};
}

// Leaves the current position alone. Each segment omits its end point, so inner corners are
// plotted once and the last point is not drawn.
void SpanSurface::polyline(std::span<const PixelPoint> points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        lineSpans(points[i - 1], points[i]);
}

void SpanSurface::polygon(std::span<const PixelPoint> points) {
    if (points.size() < 2) return;
    // The fill goes first so that the outline lies on top. Its runs are not cut to the columns, so
    // they go through span.
    if (brush().style != Brush::Style::Hollow)
        scanPolygon(points, [this](int y, int x0, int x1) { span(y, x0, x1, brush().color, drawOp()); });
    for (std::size_t i = 0; i < points.size(); ++i)
        lineSpans(points[i], points[(i + 1) % points.size()]);
}

void SpanSurface::rectangle(const PixelRect& box) {
    const PixelRect r = Normalized(box);
    if (pen().style == Pen::Style::Null) {
        // (0, 0)-(10, 5) fills columns 0 to 8 and rows 0 to 3; a box one pixel wide becomes empty
        // and block drops it.
        brushBox(r.left, r.top, r.right - 1, r.bottom - 1);
        return;
    }
    const int w = std::max(1, pen().width);
    // With no room left inside, the whole box is outline. Painting it once also keeps opposite
    // strips from overlapping, which would undo pixels under NotXor.
    if (r.right - r.left <= 2 * w || r.bottom - r.top <= 2 * w) {
        penBox(r.left, r.top, r.right, r.bottom);
        return;
    }
    penBox(r.left, r.top, r.right, r.top + w);
    penBox(r.left, r.bottom - w, r.right, r.bottom);
    // The sides leave out the rows of the top and bottom strips, so each corner is painted once.
    penBox(r.left, r.top + w, r.left + w, r.bottom - w);
    penBox(r.right - w, r.top + w, r.right, r.bottom - w);
    brushBox(r.left + w, r.top + w, r.right - w, r.bottom - w);
}

void SpanSurface::ellipse(const PixelRect& box) {
    const PixelRect r = Normalized(box);
    if (r.right == r.left || r.bottom == r.top) return;
    // Only the rows visited are cut; the neighbouring rows below are computed from the full box,
    // so a clip edge never gains an outline.
    const int top = std::max(r.top, limit_.top);
    const int bottom = std::min(r.bottom, limit_.bottom);
    for (int y = top; y < bottom; ++y) {
        const RowSpan row = EllipseRow(r, y);
        if (!row.covered) continue;
        if (pen().style == Pen::Style::Null) {
            brushBox(row.first, y, row.last + 1, y + 1);
            continue;
        }
        const RowSpan up = EllipseRow(r, y - 1);
        const RowSpan down = EllipseRow(r, y + 1);
        if (!up.covered || !down.covered) {
            penBox(row.first, y, row.last + 1, y + 1);
            continue;
        }
        // A covered pixel belongs to the outline when a neighbour above or below is not covered.
        const int leftEnd = std::max(row.first, std::max(up.first, down.first) - 1);
        // In a 4 x 4 box at the origin, row 1 covers 0 to 3 and row 0 covers 1 to 2, giving
        // leftEnd 0 and rightStart 3: pen on pixels 0 and 3, brush on 1 and 2.
        const int rightStart = std::min(row.last, std::min(up.last, down.last) + 1);
        if (leftEnd + 1 >= rightStart) {
            penBox(row.first, y, row.last + 1, y + 1);
            continue;
        }
        penBox(row.first, y, leftEnd + 1, y + 1);
        brushBox(leftEnd + 1, y, rightStart, y + 1);
        penBox(rightStart, y, row.last + 1, y + 1);
    }
}

void SpanSurface::setPixel(int x, int y, ColorRef color) {
    span(y, x, x + 1, color, SpanOp::Copy);
}

void SpanSurface::fillRect(const PixelRect& box, ColorRef color) {
    const PixelRect r = Normalized(box);
    block(r.left, r.top, r.right, r.bottom, color, SpanOp::Copy);
}

void SpanSurface::drawFocusRect(const PixelRect& box) {
    const PixelRect r = Normalized(box);
    if (r.right == r.left || r.bottom == r.top) return;
    // Every pixel of the border is listed once, so inverting twice gives back the pixels exactly.
    auto dot = [&](int x, int y) {
        // The pattern is counted from the box's own corner, so the same box hits the same pixels
        // whatever the clip. Invert ignores the colour 0.
        if (((x - r.left) + (y - r.top)) % 2 == 0) span(y, x, x + 1, 0, SpanOp::Invert);
    };
    for (int x = r.left; x < r.right; ++x)
        dot(x, r.top);
    // In a box one row high the bottom edge is the top edge; a second pass would erase the dots.
    // The column test below does the same for a box one pixel wide.
    if (r.bottom - 1 != r.top) {
        for (int x = r.left; x < r.right; ++x)
            dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 != r.left) dot(r.right - 1, y);
    }
}

void SpanSurface::setClipRect(const PixelRect& box) {
    // Starts from area_, not from the current limit_, so a new clip box replaces the previous one
    // instead of narrowing it. A box outside the area leaves nothing drawable.
    limit_ = Intersection(area_, Normalized(box));
    clipOn_ = true;
}

void SpanSurface::clearClip() {
    limit_ = area_;
    clipOn_ = false;
}

} // namespace velkora
