// SPDX-License-Identifier: MIT
#include "app/tools/pan_zoom_tool.h"

#include <cmath>

#include "document/flow_change.h"
#include "view/view_navigation.h"

namespace velkora {

void PanZoomTool::beginPan(QPoint p) {
    panning_ = true;
    panStart_ = p;
}

bool PanZoomTool::endPan(QPoint p) {
    if (!panning_) return false;
    panning_ = false;
    (void)panBy(p - panStart_);
    return true;
}

void PanZoomTool::wheel(int eighths, QPointF at) {
    // One notch is 120 eighths of a degree; a fine-grained wheel adds up until it makes a whole notch.
    wheelDelta_ += eighths;
    const int notches = wheelDelta_ / 120;
    wheelDelta_ -= notches * 120;
    if (notches != 0)
        (void)zoomAt(QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))),
                     notches);
}

bool PanZoomTool::zoomAt(QPoint p, int notches) {
    if (notches == 0 || host_.dragInProgress()) return false;
    ViewBounds b;
    const double factor = std::pow(WheelZoomFactor, notches);
    const QSize size = host_.plotSize();
    const ViewChangeResult r = ZoomBoundsAbout(host_.view(), host_.model().bounds, size.width(),
                                               size.height(), p.x(), p.y(), factor, b);
    if (r != ViewChangeResult::Changed) {
        host_.status().ShowStatus(0, r == ViewChangeResult::Saturates
                                         ? "Zoom refused: the view would leave the pixel range."
                                         : "Zoom refused: the bounds would no longer be distinct.");
        return false;
    }
    return showBounds(b, notches > 0 ? FlowChange::ZoomIn : FlowChange::ZoomOut);
}

bool PanZoomTool::panBy(QPoint delta) {
    if (delta.isNull()) return false;
    ViewBounds b;
    if (PanBounds(host_.view(), host_.model().bounds, delta.x(), delta.y(), b) != ViewChangeResult::Changed) {
        host_.status().ShowStatus(0, "Pan refused: the view would leave the pixel range.");
        return false;
    }
    return showBounds(b, FlowChange::Pan);
}

bool PanZoomTool::showBounds(const ViewBounds& b, FlowChange change) {
    // A drag in progress draws its not-xor outline in the pixels of the view it began in.
    if (host_.dragInProgress()) return false;
    const QSize size = host_.plotSize();
    if (CheckViewBounds(b, size.width(), size.height()) != ViewChangeResult::Changed) return false;
    FitView(host_.view(), host_.model().bounds, size.width(), size.height(), b.xmin, b.ymin, b.xmax, b.ymax);
    // The retained picture was drawn for the old view, as after a change of scale.
    host_.refreshPlot();
    host_.flowEdited(change, 0);
    return true;
}

} // namespace velkora
