// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief The cut mode: a left click removes the singularity under the pointer.
class DeletePlotTool final : public PlotTool {
  public:
    using PlotTool::PlotTool;

    void press(QPoint p, Qt::KeyboardModifiers modifiers) override;
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override { return ShellCursorId::Cut; }

    /// \brief Removes the singularity at the world point, if there is one, and redraws without it.
    void deleteAt(double x, double y);
};

} // namespace velkora
