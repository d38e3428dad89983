// SPDX-License-Identifier: MIT
#include "undo/flow_history.h"

#include <memory>
#include <utility>

namespace velkora {

FlowHistory::FlowHistory(FlowModel& model, ViewTransform& view, ShellState& shell,
                         std::function<void(FlowRefresh)> refresh, QObject* parent)
    : QObject(parent), model_(model), view_(view), shell_(shell), refresh_(std::move(refresh)) {
    connect(&stack_, &QUndoStack::indexChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::undoTextChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::redoTextChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::canUndoChanged, this, &FlowHistory::changed);
    connect(&stack_, &QUndoStack::canRedoChanged, this, &FlowHistory::changed);
    recorded_ = CaptureFlow(model_, view_, shell_);
}

FlowHistory::~FlowHistory() {
    // The stack clears itself on its way out; the window it would report to is being destroyed.
    stack_.blockSignals(true);
}

void FlowHistory::reset() {
    stack_.clear();
    stack_.setClean();
    recorded_ = CaptureFlow(model_, view_, shell_);
    emit changed();
}

void FlowHistory::markSaved() {
    sealTop();
    stack_.setClean();
}

bool FlowHistory::record(FlowChange change, int kind) {
    FlowSnapshot now = CaptureFlow(model_, view_, shell_);
    if (SameFlow(now, recorded_)) return false;
    FlowApply apply = [this](const FlowSnapshot& s, FlowRefresh r) { this->apply(s, r); };
    FlowSnapshot before = std::exchange(recorded_, now);
    std::unique_ptr<QUndoCommand> command;
    switch (change) {
    case FlowChange::Insert:
        command = std::make_unique<InsertSingularityCommand>(apply, before, now, kind);
        break;
    case FlowChange::Move:
        command = std::make_unique<MoveSingularityCommand>(apply, before, now, kind);
        break;
    case FlowChange::Delete:
        command = std::make_unique<DeleteSingularityCommand>(apply, before, now, kind);
        break;
    case FlowChange::EditSingularity:
        command = std::make_unique<EditSingularityCommand>(apply, before, now, kind);
        break;
    case FlowChange::SingularityList:
    case FlowChange::ListEdit:
    case FlowChange::ListAdd:
    case FlowChange::ListCut:
    case FlowChange::ListPaste:
        command = std::make_unique<SingularityListCommand>(apply, before, now, change);
        break;
    case FlowChange::UniformSpeed:
    case FlowChange::UniformAngle:
        command = std::make_unique<UniformFlowCommand>(apply, before, now, change);
        break;
    case FlowChange::Scale:
        command = std::make_unique<ScaleCommand>(apply, before, now);
        break;
    case FlowChange::PlotParameters:
        command = std::make_unique<PlotParametersCommand>(apply, before, now);
        break;
    case FlowChange::DrawOptions:
        command = std::make_unique<DrawOptionsCommand>(apply, before, now);
        break;
    case FlowChange::Colors:
        command = std::make_unique<ColorsCommand>(apply, before, now);
        break;
    case FlowChange::ColorBlockSize:
        command = std::make_unique<ColorBlockSizeCommand>(apply, before, now);
        break;
    case FlowChange::CirculationPoints:
        command = std::make_unique<CirculationPointsCommand>(apply, before, now);
        break;
    case FlowChange::ResetData:
        command = std::make_unique<ResetDataCommand>(apply, before, now);
        break;
    case FlowChange::ZoomIn:
    case FlowChange::ZoomOut:
    case FlowChange::Pan:
    case FlowChange::HomeView:
        command = std::make_unique<ViewChangeCommand>(apply, before, now, change);
        break;
    }
    stack_.push(command.release());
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
    RestoreFlow(s, model_, view_, shell_);
    recorded_ = s;
    if (refresh_) refresh_(refresh);
}

void FlowHistory::followClean() {
    // Back at the state on disk the save question would be asked for nothing.
    model_.flowModified = stack_.isClean() ? 0 : 1;
}

void FlowHistory::sealTop() {
    // A step that has been saved, undone or redone is finished: typing on must start a new one.
    if (stack_.index() > 0) {
        if (const auto* top = dynamic_cast<const FlowChangeCommand*>(stack_.command(stack_.index() - 1)))
            const_cast<FlowChangeCommand*>(top)->seal();
    }
}

} // namespace velkora
