// SPDX-License-Identifier: MIT
#include "app/tools/delete_tool.h"

#include "document/flow_change.h"

namespace velkora {

void DeletePlotTool::press(QPoint p, Qt::KeyboardModifiers) {
    deleteAt(worldX(p), worldY(p));
    // A click that hit nothing marks the flow changed too.
    host_.model().flowModified = 1;
}

void DeletePlotTool::deleteAt(double x, double y) {
    FlowModel& model = host_.model();
    const ViewBounds& b = model.bounds;
    const int i = FindSingularityAt(model.table, x, y, b.xmin, b.xmax, b.ymin, b.ymax);
    if (i < 0) return;
    const int kind = model.table[i].kind;
    RemoveSingularity(model.table, i);
    host_.refreshPlot();
    host_.flowEdited(FlowChange::Delete, kind);
}

} // namespace velkora
