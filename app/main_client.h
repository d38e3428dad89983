// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QWidget>

#include "app/status_line.h"
#include "document/tool_state.h"

namespace velkora {

/// \brief The strip font (Arial, a 14-pixel cell) as the widgets of the top strip and status line use it.
[[nodiscard]] QFont StripWidgetFont();

/// \brief The main window's client area: the top strip with its frames, labels and icon strip, and the
/// four-pane status line. The edit boxes, buttons, captions, plot and colour scale windows are its children.
class MainClient final : public QWidget {
    Q_OBJECT
  public:
    MainClient(const ToolState& tools, const StatusLine& status, QWidget* parent = nullptr);

    /// \brief The pixel box of a status pane's text (0, 1, 2) for the current size.
    [[nodiscard]] QRect statusTextArea(int pane) const;

  signals:
    /// \brief A left press inside the top strip, (0, 0)-(W, 52), in client coordinates.
    void stripClicked(QPoint point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    const ToolState& tools_;
    const StatusLine& status_;
};

} // namespace velkora
