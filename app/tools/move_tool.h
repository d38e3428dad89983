// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>

#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief A singularity being moved with the mouse: the not-xor box follows the pointer.
struct MoveDrag {
    bool dragging = false;
    int index = -1;
    QPoint box;
    QPoint pointer;
    QPoint press;
};

/// \brief The move mode: a press on a singularity picks it up, the not-xor box (or, with Live Redraw, the
/// picture itself) follows the pointer, and the release puts the singularity down there.
class MovePlotTool final : public PlotTool {
  public:
    using PlotTool::PlotTool;

    void press(QPoint p, Qt::KeyboardModifiers modifiers) override;
    void move(QPoint p) override;
    void release(QPoint p) override;
    [[nodiscard]] bool dragging() const override { return drag_.dragging; }
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override { return ShellCursorId::Move; }

    [[nodiscard]] const MoveDrag& drag() const { return drag_; }

  private:
    MoveDrag drag_;
};

} // namespace velkora
