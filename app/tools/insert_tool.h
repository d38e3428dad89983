// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief The insert mode: a Ctrl+left click opens the edit box of the singularity under the pointer. The
/// insertion itself (right button in every mode, a left double click) is this tool's too.
class InsertPlotTool final : public PlotTool {
  public:
    using PlotTool::PlotTool;

    void press(QPoint p, Qt::KeyboardModifiers modifiers) override;
    /// \brief The cursor of the current kind and the sign of the current intensity.
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override;

    /// \brief Draws the current kind's symbol at pixel `p` and appends that singularity there; a full
    /// table is refused with a message instead.
    void insertAt(QPoint p);
    /// \brief Opens the edit box of the singularity at the world point, if there is one.
    void editAt(double x, double y);
};

} // namespace velkora
