// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "platform/status_sink.h"

namespace velkora {

/// \brief The three text panes of the main window's status line. A picture running on the worker thread
/// may write into it: such writes are handed to the user-interface thread, in order.
class StatusLine final : public QObject, public StatusSink {
    Q_OBJECT
  public:
    using StatusSink::ShowStatus;
    explicit StatusLine(QObject* parent = nullptr);

    void ShowStatus(int pane, std::string_view text) override;

    /// \brief The text a pane shows now (user-interface thread).
    [[nodiscard]] QString text(int pane) const;

  signals:
    /// \brief A pane's text changed; the window repaints that pane.
    void paneChanged(int pane);

  private:
    void setText(int pane, const QString& text);
    std::array<QString, 3> texts_;
};

} // namespace velkora
