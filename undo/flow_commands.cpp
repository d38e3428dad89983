// SPDX-License-Identifier: MIT
#include "undo/flow_commands.h"

#include <QString>
#include <utility>

namespace velkora {

FlowChangeCommand::FlowChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                     FlowChange change, std::int16_t kind)
    : apply_(std::move(apply)), before_(std::move(before)), after_(std::move(after)), change_(change) {
    setText(QString::fromStdString(FlowChangeText(change, kind)));
}

void FlowChangeCommand::undo() {
    apply_(before_, FlowChangeRefresh(change_));
    done_ = false;
}

void FlowChangeCommand::redo() {
    // Pushing the command runs redo once; the change it records is already in the model.
    if (done_) return;
    apply_(after_, FlowChangeRefresh(change_));
    done_ = true;
}

int FlowChangeCommand::id() const {
    // Only the box-typed changes merge, each with steps of its own kind.
    return FlowChangeMerges(change_) ? 1000 + static_cast<int>(change_) : -1;
}

bool FlowChangeCommand::mergeWith(const QUndoCommand* other) {
    // Typing "2.5" changes the speed three times; taking it back should take one step.
    if (sealed_) return false;
    const auto* next = static_cast<const FlowChangeCommand*>(other);
    after_ = next->after();
    setObsolete(SameFlow(before_, after_));
    return true;
}

} // namespace velkora
