// SPDX-License-Identifier: MIT
#include "app/tools/move_tool.h"

#include "document/flow_change.h"
#include "platform/surface.h"

namespace velkora {

// Carries one singularity from press to release. The press looks it up in the table and keeps its
// index, each move either asks the host for a live frame or shifts a small outline over the
// window, and the release writes the new world coordinates and reports the edit. In between this
// code leaves the table entry as it was.
void MovePlotTool::press(QPoint p, Qt::KeyboardModifiers) {
    drag_.press = drag_.box = p;
    FlowModel& model = host_.model();
    const ViewBounds& b = model.bounds;
    const int i = FindSingularityAt(model.table, worldX(p), worldY(p), b.xmin, b.xmax, b.ymin, b.ymax);
    // With nothing under the pointer, dragging stays false, so later moves only show the position
    // and the release returns at once.
    if (i == -1) return;
    host_.grabPointer();
    drag_.dragging = true;
    drag_.index = i;
    model.flowModified = 1;
    const ViewTransform& view = host_.view();
    drag_.box = QPoint(WorldToWindowX(view, model.table[i].x), WorldToWindowY(view, model.table[i].y));
}

void MovePlotTool::move(QPoint p) {
    if (!drag_.dragging) {
        showPosition(p);
        return;
    }
    drag_.pointer = p;
    if (host_.liveRedraw()) {
        host_.requestDragFrame();
        return;
    }
    // The box follows only a move along both axes at once.
    if (p.x() == drag_.box.x() || p.y() == drag_.box.y()) return;
    host_.drawOnWindow([&](PictureContext& ctx) {
        // A second not-xor pass over the same pixels restores them, so the box one move draws is
        // taken away by the next without redrawing the picture.
        ScopedRasterOp notXor(ctx.surface, RasterOp::NotXorPen);
        auto outline = [&](QPoint b) {
            const PixelPoint square[] = {{b.x() - 4, b.y() - 4},
                                         {b.x() + 4, b.y() - 4},
                                         {b.x() + 4, b.y() + 4},
                                         {b.x() - 4, b.y() + 4},
                                         {b.x() - 4, b.y() - 4}};
            ctx.surface.polyline(square);
        };
        outline(drag_.box);
        drag_.box = p;
        outline(drag_.box);
    });
}

void MovePlotTool::release(QPoint p) {
    if (!drag_.dragging) return;
    drag_.pointer = p;
    host_.releasePointer();
    FlowModel& model = host_.model();
    // The index dates from the press, so it is checked against the current count before the table
    // is touched.
    const bool known = drag_.index >= 0 && drag_.index < model.table.count;
    if (known) {
        model.table[drag_.index].x = worldX(p);
        model.table[drag_.index].y = worldY(p);
    }
    // Cleared before the host is called, so whatever the host runs from here no longer finds this
    // tool holding a drag.
    drag_.dragging = false;
    // With Live Redraw the picture of the final state follows at once (recording the move asks for it).
    if (!host_.liveRedraw()) host_.refreshPlot();
    if (drag_.index >= 0 && drag_.index < model.table.count)
        host_.flowEdited(FlowChange::Move, model.table[drag_.index].kind);
}

} // namespace velkora
