// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <Qt>
#include <optional>

#include "app/tools/tool_host.h"
#include "gui/shell_pictures.h"

namespace velkora {

/// \brief One tool mode of the plot window: what a left press, a pointer movement and a left release do,
/// and the cursor the mode shows. A mode outside the toolbar's seven is this base: it shows the pointer's
/// position and does nothing else.
class PlotTool {
  public:
    explicit PlotTool(ToolHost& host) : host_(host) {}
    virtual ~PlotTool() = default;
    PlotTool(const PlotTool&) = delete;
    PlotTool& operator=(const PlotTool&) = delete;

    /// \brief The left button went down at pixel `p`.
    virtual void press(QPoint p, Qt::KeyboardModifiers modifiers);
    /// \brief The pointer moved to `p`; by default its world position goes to the status line.
    virtual void move(QPoint p);
    /// \brief The left button came up at `p`: ends this tool's drag, if it holds one, whatever the mode is
    /// now (a key may have switched it during the drag).
    virtual void release(QPoint p);
    /// \brief True while this tool holds a drag.
    [[nodiscard]] virtual bool dragging() const { return false; }
    /// \brief The cursor of this mode; none for a mode without a cursor of its own.
    [[nodiscard]] virtual std::optional<ShellCursorId> cursor() const { return std::nullopt; }

  protected:
    /// \brief Sends the world position under pixel `p` as "X: %.2lf, Y: %.2lf".
    void showPosition(QPoint p);
    /// \brief The world point under pixel `p`.
    [[nodiscard]] double worldX(QPoint p) const;
    [[nodiscard]] double worldY(QPoint p) const;

    ToolHost& host_;
};

} // namespace velkora
