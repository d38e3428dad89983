// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QPointF>

#include "app/tools/tool_host.h"
#include "model/flow_model.h"

namespace velkora {

/// \brief The view tool of every mode: the wheel zooms about the pointer, a middle-button drag pans, and
/// both end in a view change the history records.
class PanZoomTool {
  public:
    explicit PanZoomTool(ToolHost& host) : host_(host) {}
    PanZoomTool(const PanZoomTool&) = delete;
    PanZoomTool& operator=(const PanZoomTool&) = delete;

    /// \brief The middle button went down at `p`.
    void beginPan(QPoint p);
    /// \brief The middle button came up at `p`: the picture follows the drag. False when no pan began.
    bool endPan(QPoint p);
    /// \brief The wheel turned by `eighths` eighths of a degree with the pointer at `at`.
    void wheel(int eighths, QPointF at);

    /// \brief Zooms by WheelZoomFactor per notch (negative notches zoom out) about pixel `p`, whose world
    /// point stays under it. Refused, with a status message, where the view would stop working.
    bool zoomAt(QPoint p, int notches);
    /// \brief Moves the view so that the picture follows a drag of `delta` pixels.
    bool panBy(QPoint delta);
    /// \brief Fits the view to `bounds` as a view change of kind `change` (a FlowChange); false when the
    /// bounds are those shown already or cannot be shown.
    bool showBounds(const ViewBounds& bounds, FlowChange change);

  private:
    ToolHost& host_;
    bool panning_ = false;
    QPoint panStart_;
    int wheelDelta_ = 0; ///< eighths of a degree not yet turned into a whole notch
};

} // namespace velkora
