// SPDX-License-Identifier: MIT
#include "platform/counting_surface.h"

#include <utility>

namespace velkora {

// Turns drawing calls into counts and renders nothing. Drawing calls pass their coordinates
// through check, which never rejects a call, then add to the primitive count. A point adds at most
// one to outOfRange_, even with both x and y beyond the limit; 65536 itself still passes.
void CountingSurface::check(int x, int y) {
    if (x < -CoordinateLimit || x > CoordinateLimit || y < -CoordinateLimit || y > CoordinateLimit)
        ++outOfRange_;
}

// Two opposite corners cover all four edges, so one box adds at most 2.
void CountingSurface::check(const PixelRect& box) {
    check(box.left, box.top);
    check(box.right, box.bottom);
}

Font CountingSurface::selectFont(const Font& next) {
    if (next.escapement < -EscapementLimit || next.escapement > EscapementLimit) ++outOfRange_;
    return SurfaceState::selectFont(next);
}

void CountingSurface::moveTo(int x, int y) {
    check(x, y);
}

void CountingSurface::lineTo(int x, int y) {
    check(x, y);
    ++lines_;
    ++primitives_;
}

void CountingSurface::polyline(std::span<const PixelPoint> points) {
    for (const PixelPoint& p : points)
        check(p.x, p.y);
    // One call is one primitive however many points it has, even none, while each stray point
    // counts separately.
    ++primitives_;
}

void CountingSurface::polygon(std::span<const PixelPoint> points) {
    for (const PixelPoint& p : points)
        check(p.x, p.y);
    ++primitives_;
}

void CountingSurface::rectangle(const PixelRect& box) {
    check(box);
    ++primitives_;
}

void CountingSurface::ellipse(const PixelRect& box) {
    check(box);
    ++primitives_;
}

void CountingSurface::setPixel(int x, int y, ColorRef) {
    check(x, y);
    ++primitives_;
}

void CountingSurface::fillRect(const PixelRect& box, ColorRef) {
    check(box);
    ++primitives_;
}

void CountingSurface::drawFocusRect(const PixelRect& box) {
    check(box);
    ++primitives_;
}

void CountingSurface::textOut(int x, int y, std::string_view) {
    check(x, y);
    ++primitives_;
}

void CountingSurface::setClipRect(const PixelRect& box) {
    check(box);
}

// Nothing to undo: setClipRect stores no box, so clipped drawing is counted too.
void CountingSurface::clearClip() {}

} // namespace velkora
