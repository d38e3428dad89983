// SPDX-License-Identifier: MIT
#pragma once

#include <QUndoCommand>
#include <cstdint>
#include <functional>

#include "document/flow_change.h"
#include "document/flow_snapshot.h"

namespace velkora {

/// \brief Puts a snapshot back into the program and refreshes the screen as the change did.
using FlowApply = std::function<void(const FlowSnapshot&, FlowRefresh)>;

/// \brief A recorded change of any kind: the state before and after it, with the text and the refresh
/// its kind has in the change table. The change has already happened when the command is pushed, so its
/// first redo does nothing. Successive steps of a kind typed key by key into a box merge into one.
class FlowChangeCommand final : public QUndoCommand {
  public:
    FlowChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, FlowChange change,
                      std::int16_t kind = 0);
    void undo() override;
    void redo() override;
    [[nodiscard]] int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    [[nodiscard]] const FlowSnapshot& before() const { return before_; }
    [[nodiscard]] const FlowSnapshot& after() const { return after_; }
    [[nodiscard]] FlowChange change() const { return change_; }
    /// \brief No later change merges into this step any more.
    void seal() { sealed_ = true; }

  private:
    FlowApply apply_;
    FlowSnapshot before_;
    FlowSnapshot after_;
    FlowChange change_;
    bool sealed_ = false;
    bool done_ = true;
};

} // namespace velkora
