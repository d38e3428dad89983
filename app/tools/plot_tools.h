// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>

#include "analysis/contour_drag.h"
#include "app/tools/circulation_tool.h"
#include "app/tools/delete_tool.h"
#include "app/tools/flow_squares_tool.h"
#include "app/tools/graph_tool.h"
#include "app/tools/insert_tool.h"
#include "app/tools/move_tool.h"
#include "app/tools/pan_zoom_tool.h"
#include "app/tools/particle_emission_tool.h"
#include "app/tools/plot_tool.h"
#include "document/tool_state.h"

namespace velkora {

/// \brief The plot window's tools, one of each, living as long as the window so that a drag keeps its
/// state while the mode changes; chooses the tool for the shell's current mode.
class PlotTools {
  public:
    explicit PlotTools(ToolHost& host);
    PlotTools(const PlotTools&) = delete;
    PlotTools& operator=(const PlotTools&) = delete;

    /// \brief The tool of `state`'s mode; a mode outside the toolbar's seven gets one that only shows the
    /// pointer's position.
    [[nodiscard]] PlotTool& current(const ToolState& state);
    /// \brief The left button came up: the current tool first, then every other tool ends a drag it holds,
    /// since a key may have switched the mode while the button was down.
    void release(QPoint p, const ToolState& state);
    /// \brief The cursor to show: a contour drag keeps its own whatever the mode now; otherwise the current
    /// tool's.
    [[nodiscard]] std::optional<ShellCursorId> cursor(const ToolState& state);
    /// \brief True while any tool holds a drag.
    [[nodiscard]] bool dragging() const;

    [[nodiscard]] InsertPlotTool& insert() { return insert_; }
    [[nodiscard]] DeletePlotTool& cut() { return delete_; }
    [[nodiscard]] const MoveDrag& moveDrag() const { return move_.drag(); }
    [[nodiscard]] const ContourDrag& contourDrag() const { return contour_; }
    [[nodiscard]] PanZoomTool& panZoom() { return panZoom_; }

  private:
    /// The modes' tools in toolbar order.
    [[nodiscard]] std::array<PlotTool*, 7> modes();

    PlotTool idle_;
    InsertPlotTool insert_;
    MovePlotTool move_;
    DeletePlotTool delete_;
    ParticleEmissionPlotTool particles_;
    FlowSquaresPlotTool squares_;
    ContourDrag contour_; ///< the one rubber band of the circulation and graph modes
    CirculationPlotTool circulation_;
    GraphPlotTool graph_;
    PanZoomTool panZoom_;
};

} // namespace velkora
