// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "analysis/contour_drag.h"
#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief What the circulation and graph modes share: a press anchors a rubber band, the pointer drags it,
/// and the release walks the contour or draws the graph. Both modes drag one band, so that the mode at
/// the release, not the one at the press, decides what the drag makes.
class ContourPlotTool : public PlotTool {
  public:
    ContourPlotTool(ToolHost& host, ContourDrag& drag, std::int16_t mode)
        : PlotTool(host), drag_(drag), mode_(mode) {}

    void press(QPoint p, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint p) override;
    void release(QPoint p) override;
    [[nodiscard]] bool dragging() const override { return drag_.dragging != 0; }
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override { return ShellCursorId::Contour; }

  protected:
    /// \brief Erases the band and walks the contour or draws the graph with the shell's values now; false
    /// when there is nowhere to show a result, and the drag then stays as it was.
    bool finish();

    ContourDrag& drag_;

  private:
    std::int16_t mode_;
};

} // namespace velkora
