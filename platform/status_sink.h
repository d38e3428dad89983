// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace velkora {

/// \brief The three text panes of the main window's status line: 0 state, 1 hint or file, 2 notice.
class StatusSink {
  public:
    virtual ~StatusSink() = default;
    virtual void ShowStatus(int pane, std::string_view text) = 0;
    /// \brief Shows a numbered text of the string table.
    void ShowStatus(int pane, int stringId);
};

/// \brief Discards everything: the command line shows no status line.
class NullStatusSink final : public StatusSink {
  public:
    using StatusSink::ShowStatus;
    void ShowStatus(int, std::string_view) override {}
};

} // namespace velkora
