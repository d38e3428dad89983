// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/contour_tool.h"

namespace velkora {

/// \brief The graph mode: the dragged line gets a graph of the quantity the Flow-Lines choice picks.
class GraphPlotTool final : public ContourPlotTool {
  public:
    GraphPlotTool(ToolHost& host, ContourDrag& drag) : ContourPlotTool(host, drag, GraphTool) {}
};

} // namespace velkora
