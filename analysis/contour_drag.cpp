// SPDX-License-Identifier: MIT
#include "analysis/contour_drag.h"

#include <string>

#include "analysis/circulation.h"
#include "analysis/graph_mode.h"
#include "platform/c_number_format.h"

namespace velkora {

namespace {

/// The plot window's own pen and brush: with not-xor a black pen inverts the outline and a white brush
/// leaves the inside as it was, so drawing a shape twice restores the picture.
constexpr ColorRef DefaultPenColor = 0x000000;
constexpr ColorRef DefaultBrushColor = 0xFFFFFF;

// The outline toggles the pixels under it, so a second call with the same box erases the first.
// The caller must pass exactly the box it drew before.
void NotXorEllipse(Surface& s, const PixelRect& box) {
    const ScopedRasterOp op(s, RasterOp::NotXorPen);
    const ScopedPen pen(s, Pen::Solid(DefaultPenColor));
    const ScopedBrush brush(s, Brush::Solid(DefaultBrushColor));
    s.ellipse(box);
}

void NotXorLine(Surface& s, PixelPoint from, PixelPoint to) {
    const ScopedRasterOp op(s, RasterOp::NotXorPen);
    const ScopedPen pen(s, Pen::Solid(DefaultPenColor));
    s.moveTo(from.x, from.y);
    s.lineTo(to.x, to.y);
}

/// Busy from construction to destruction, on every way out.
class BusyScope {
  public:
    // Keeps only a reference, so the callback must outlive the scope. An empty callback is tested
    // for and skipped, here and in the destructor.
    explicit BusyScope(const BusyCallback& busy) : busy_(busy) {
        if (busy_) busy_(true);
    }
    ~BusyScope() {
        if (busy_) busy_(false);
    }
    // A copy would report the end of the work a second time.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    const BusyCallback& busy_;
};

} // namespace

// With all three points equal, a click without movement is recognised in FinishContour by current
// still being the anchor.
void BeginContourDrag(ContourDrag& drag, PixelPoint press) {
    drag.dragging = 1;
    drag.anchor = press;
    drag.current = press;
    drag.drawn = press;
}

void UpdateRubberBand(ContourDrag& drag, Surface& surface, std::int16_t toolMode, std::int16_t contourShape) {
    // An unmoved pointer needs no redraw; toggling the same outline twice would only flicker.
    if (drag.current == drag.drawn) return;
    if (toolMode == CirculationTool) {
        const PixelRect old = ContourPixelBox(drag.anchor, drag.drawn);
        const PixelRect now = ContourPixelBox(drag.anchor, drag.current);
        if (contourShape == RectangularContour) {
            surface.drawFocusRect(old);
            surface.drawFocusRect(now);
        } else if (contourShape == EllipticalContour) {
            NotXorEllipse(surface, old);
            NotXorEllipse(surface, now);
        }
    } else if (toolMode == GraphTool) {
        NotXorLine(surface, drag.anchor, drag.drawn);
        NotXorLine(surface, drag.anchor, drag.current);
    }
    // Stored for an unknown shape or mode too. FinishContour erases the outline at current rather
    // than at drawn, so the two must agree after every move.
    drag.drawn = drag.current;
}

void MoveContourDrag(ContourDrag& drag, PixelPoint point, Surface& surface, std::int16_t toolMode,
                     std::int16_t contourShape) {
    if (toolMode != CirculationTool && toolMode != GraphTool) return;
    if (!drag.dragging) return;
    drag.current = point;
    UpdateRubberBand(drag, surface, toolMode, contourShape);
}

// The tool mode and contour shape in ctx must be those the drag was drawn with; otherwise the
// erasing call leaves a new outline instead of removing the old one.
ContourOutcome FinishContour(ContourDrag& drag, ContourToolContext& ctx) {
    // Cleared before any return, so that each way out ends the drag and MoveContourDrag ignores
    // later movement.
    drag.dragging = 0;
    if (drag.current == drag.anchor) return {};
    Surface& surface = ctx.picture.surface;
    const PixelRect box = ContourPixelBox(drag.anchor, drag.current);

    if (ctx.toolMode == CirculationTool) {
        if (ctx.contourShape == RectangularContour) {
            surface.drawFocusRect(box);
        } else if (ctx.contourShape == EllipticalContour) {
            NotXorEllipse(surface, box);
        } else {
            // UpdateRubberBand drew nothing for such a shape, so there is nothing to erase.
            return {};
        }
        std::optional<double> c;
        {
            // The inner block ends the busy state before the message box opens, not after the user
            // closes it.
            const BusyScope busy(ctx.busy);
            c = ContourCirculation(ctx.picture.model, ctx.picture.view, box, ctx.contourShape, ctx.pointCount,
                                   &ctx.picture.escape);
        }
        if (!c) return {};
        // Sized to the value (a contour passing close to a centre can give a very long number), with a
        // decimal point in every locale.
        const std::string text = FormatC(" Circulation = %.2lf", *c);
        ctx.messages.Show(MessageOwner::FocusWindow, text, "VELKORA", MessageIcon::Information,
                          MessageButtons::Ok);
        return {ContourOutcome::Kind::Circulation, *c};
    }

    if (ctx.toolMode == GraphTool) {
        // Erased before the graph is drawn; toggling the line afterwards would invert graph pixels
        // lying on it.
        NotXorLine(surface, drag.anchor, drag.current);
        const BusyScope busy(ctx.busy);
        if (GraphAlongLine(ctx.picture, ctx.flowLineKind, drag.anchor, drag.current))
            return {ContourOutcome::Kind::Graph, 0.0};
    }
    return {};
}

} // namespace velkora
