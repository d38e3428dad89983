// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief The flow squares mode: a left click starts a flow square at the pointer and lets it drift with
/// the flow.
class FlowSquaresPlotTool final : public PlotTool {
  public:
    using PlotTool::PlotTool;

    void press(QPoint p, Qt::KeyboardModifiers) override { host_.startEmission(p, true); }
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override { return ShellCursorId::FlowSquares; }
};

} // namespace velkora
