// SPDX-License-Identifier: MIT
#include "undo/flow_history.h"

#include <cstdint>
#include <utility>

namespace velkora {

FlowHistory::FlowHistory(Document& doc, std::function<void(FlowRefresh)> refresh, QObject* parent)
    : QObject(parent), doc_(doc), refresh_(std::move(refresh)) {
    connect(&stack_, &QUndoStack::indexChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::undoTextChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::redoTextChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::canUndoChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::canRedoChanged, this, &FlowHistory::changed);
    doc_.recorded = CaptureFlow(doc_.model, doc_.view, doc_.shell);
}

FlowHistory::~FlowHistory() {
    // The stack clears itself on its way out; the window it would report to is being destroyed.
    stack_.blockSignals(true);
}

void FlowHistory::reset() {
    stack_.clear();
    stack_.setClean();
    doc_.recorded = CaptureFlow(doc_.model, doc_.view, doc_.shell);
    emit changed();
}

void FlowHistory::markSaved() {
    sealTop();
    stack_.setClean();
}

bool FlowHistory::record(FlowChange change, int kind) {
    FlowSnapshot now = CaptureFlow(doc_.model, doc_.view, doc_.shell);
    if (SameFlow(now, doc_.recorded)) return false;
    FlowApply apply = [this](const FlowSnapshot& s, FlowRefresh r) { this->apply(s, r); };
    FlowSnapshot before = std::exchange(doc_.recorded, now);
    stack_.push(new FlowChangeCommand(std::move(apply), std::move(before), std::move(now), change,
                                      static_cast<std::int16_t>(kind)));
    return true;
}

void FlowHistory::undo() {
    if (!stack_.canUndo()) return;
    sealTop();
    stack_.undo();
    followClean();
}

void FlowHistory::redo() {
    if (!stack_.canRedo()) return;
    sealTop();
    stack_.redo();
    followClean();
}

void FlowHistory::apply(const FlowSnapshot& s, FlowRefresh refresh) {
    RestoreFlow(s, doc_.model, doc_.view, doc_.shell);
    doc_.recorded = s;
    if (refresh_) refresh_(refresh);
}

void FlowHistory::followClean() {
    // Back at the state on disk the save question would be asked for nothing.
    doc_.model.flowModified = stack_.isClean() ? 0 : 1;
}

void FlowHistory::sealTop() {
    // A step that has been saved, undone or redone is finished: typing on must start a new one.
    if (stack_.index() > 0) {
        if (const auto* top = dynamic_cast<const FlowChangeCommand*>(stack_.command(stack_.index() - 1)))
            const_cast<FlowChangeCommand*>(top)->seal();
    }
}

} // namespace velkora
