// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/contour_tool.h"

namespace velkora {

/// \brief The circulation mode: the dragged contour is walked and its circulation shown in a message box.
class CirculationPlotTool final : public ContourPlotTool {
  public:
    CirculationPlotTool(ToolHost& host, ContourDrag& drag) : ContourPlotTool(host, drag, CirculationTool) {}

    /// \brief Walks the contour; a contour that cannot be walked for want of points says so on the status
    /// line, since nothing else follows the drag.
    void release(QPoint p) override;
};

} // namespace velkora
