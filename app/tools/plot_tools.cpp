// SPDX-License-Identifier: MIT
#include "app/tools/plot_tools.h"

#include <algorithm>

namespace velkora {

// Builds the window's tools on one host and sends each event to the tool the mode number selects.
// The circulation and graph tools are both given contour_, so a rubber band begun in one mode is
// still seen by cursor() and dragging() after a switch to another.
PlotTools::PlotTools(ToolHost& host)
    : idle_(host), insert_(host), move_(host), delete_(host), particles_(host), squares_(host),
      circulation_(host, contour_), graph_(host, contour_), panZoom_(host) {}

std::array<PlotTool*, 7> PlotTools::modes() {
    return {&insert_, &move_, &delete_, &particles_, &squares_, &circulation_, &graph_};
}

PlotTool& PlotTools::current(const ToolState& state) {
    static_assert(InsertTool == 1 && GraphTool == 7, "the toolbar's modes are numbered 1 to 7");
    if (state.toolMode < InsertTool || state.toolMode > GraphTool) return idle_;
    // Modes 1 to 7 map to slots 0 to 6, so mode 2 gives modes()[1], the move tool.
    return *modes()[static_cast<std::size_t>(state.toolMode - InsertTool)];
}

void PlotTools::release(QPoint p, const ToolState& state) {
    PlotTool& now = current(state);
    now.release(p);
    for (PlotTool* tool : modes())
        if (tool != &now) tool->release(p);
}

std::optional<ShellCursorId> PlotTools::cursor(const ToolState& state) {
    if (contour_.dragging) return ShellCursorId::Contour;
    return current(state).cursor();
}

bool PlotTools::dragging() const {
    return move_.dragging() || contour_.dragging != 0;
}

} // namespace velkora
