// SPDX-License-Identifier: MIT
#include "app/tools/plot_tool.h"

namespace velkora {

// Supplies what a mode does by default: presses and releases are ignored, and a movement converts
// the pixel through the host's current view and sends the world position as text with two
// decimals.
void PlotTool::press(QPoint, Qt::KeyboardModifiers) {}

void PlotTool::move(QPoint p) {
    showPosition(p);
}

void PlotTool::release(QPoint) {}

void PlotTool::showPosition(QPoint p) {
    host_.positionChanged(QString::asprintf("X: %.2lf, Y: %.2lf", worldX(p), worldY(p)));
}

double PlotTool::worldX(QPoint p) const {
    return WindowToWorldX(host_.view(), p.x());
}

double PlotTool::worldY(QPoint p) const {
    return WindowToWorldY(host_.view(), p.y());
}

} // namespace velkora
