// SPDX-License-Identifier: MIT
#include "app/undo/flow_commands.h"

#include <string_view>
#include <utility>

#include "model/singularity.h"

namespace velkora {

// Turns edits of the flow and its settings into undo commands that hold one snapshot from before
// the change and one from after it. FlowChangeCommand does the work: undo and redo pass one of the
// two to the apply callback with a refresh kind, and the derived classes choose the text and that
// kind. UniformFlowCommand can also absorb a later command, so that a run of small edits becomes
// one step.
QString KindName(int kind) {
    const std::string_view name = SingularityKindName(kind);
    if (name.empty()) return QStringLiteral("Singularity");
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The callback and both snapshots are taken by value and moved in, so the command does not depend
// on the caller keeping its own.
FlowChangeCommand::FlowChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                     const QString& text, FlowRefresh refresh)
    : after_(std::move(after)), apply_(std::move(apply)), before_(std::move(before)), refresh_(refresh) {
    setText(text);
}

// Puts the earlier snapshot back, then clears done_ so that the next redo applies after_ instead
// of returning early.
void FlowChangeCommand::undo() {
    apply_(before_, refresh_);
    done_ = false;
}

void FlowChangeCommand::redo() {
    // Pushing the command runs redo once; the change it records is already in the model.
    if (done_) return;
    apply_(after_, refresh_);
    done_ = true;
}

// The kind goes into the text only. What was inserted is held by the snapshots, which is why the
// move, delete and edit commands below differ from this one just in their verb.
InsertSingularityCommand::InsertSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                                   int kind)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Insert ") + KindName(kind), FlowRefresh::Plot) {}

MoveSingularityCommand::MoveSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                               int kind)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Move ") + KindName(kind), FlowRefresh::Plot) {}

DeleteSingularityCommand::DeleteSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                                   int kind)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Delete ") + KindName(kind), FlowRefresh::Plot) {}

EditSingularityCommand::EditSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                               int kind)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Edit ") + KindName(kind), FlowRefresh::Plot) {}

namespace {

QString ListChangeText(FlowChange which) {
    switch (which) {
    case FlowChange::ListEdit:
        return QStringLiteral("List Edit");
    case FlowChange::ListAdd:
        return QStringLiteral("List Add");
    case FlowChange::ListCut:
        return QStringLiteral("List Cut");
    case FlowChange::ListPaste:
        return QStringLiteral("List Paste");
    default:
        return QStringLiteral("Singularities List");
    }
}

} // namespace

SingularityListCommand::SingularityListCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                               FlowChange which)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), ListChangeText(which),
                        FlowRefresh::Plot) {}

// A value other than UniformAngle gets the speed text. which_ is kept because id() is computed
// from it.
UniformFlowCommand::UniformFlowCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                       FlowChange which)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        which == FlowChange::UniformAngle ? QStringLiteral("Uniform Flow Angle")
                                                          : QStringLiteral("Uniform Flow Speed"),
                        FlowRefresh::UniformBoxes),
      which_(which) {}

// Qt tries to merge a pushed command only with one of the same id, so adding the kind to 1000
// keeps angle edits and speed edits as separate steps.
int UniformFlowCommand::id() const {
    return 1000 + static_cast<int>(which_);
}

// Takes over the newer command's end state and keeps its own start: a speed going from 1 to 2 and
// then from 2 to 2.5 becomes one step from 1 to 2.5. On true the undo stack discards the newer
// command, on false both stay.
bool UniformFlowCommand::mergeWith(const QUndoCommand* other) {
    // Typing "2.5" changes the speed three times; taking it back should take one step.
    if (sealed_) return false;
    // The cast is unchecked and relies on the id, so no other command class may return an id that
    // this one uses.
    const auto* next = static_cast<const UniformFlowCommand*>(other);
    after_ = next->after();
    // If the merged edits lead back to the start, as 1 to 2 to 1 does, there is nothing left to
    // undo, and Qt removes an obsolete command from the stack.
    setObsolete(SameFlow(before(), after_));
    return true;
}

ScaleCommand::ScaleCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), QStringLiteral("Scale"),
                        FlowRefresh::Plot) {}

PlotParametersCommand::PlotParametersCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Plot Parameters"), FlowRefresh::Plot) {}

// This command and the three after it pass FlowRefresh::None. The callback still runs and receives
// the snapshot; only the refresh kind differs from the commands above.
DrawOptionsCommand::DrawOptionsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), QStringLiteral("Draw Options"),
                        FlowRefresh::None) {}

ColorsCommand::ColorsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), QStringLiteral("Colors"),
                        FlowRefresh::None) {}

ColorBlockSizeCommand::ColorBlockSizeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after),
                        QStringLiteral("Color Block Size"), FlowRefresh::None) {}

CirculationPointsCommand::CirculationPointsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), QStringLiteral("n. Points"),
                        FlowRefresh::None) {}

ResetDataCommand::ResetDataCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), QStringLiteral("Reset Data"),
                        FlowRefresh::Plot) {}

namespace {

// Values other than the two zooms and the pan read as "Home View", so a new kind of view change
// needs its own case here.
QString ViewChangeText(FlowChange which) {
    switch (which) {
    case FlowChange::ZoomIn:
        return QStringLiteral("Zoom In");
    case FlowChange::ZoomOut:
        return QStringLiteral("Zoom Out");
    case FlowChange::Pan:
        return QStringLiteral("Pan");
    default:
        return QStringLiteral("Home View");
    }
}

} // namespace

// Zooming in and out differ here only in the text, since undo restores the earlier snapshot and
// does not apply an inverse factor.
ViewChangeCommand::ViewChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after,
                                     FlowChange which)
    : FlowChangeCommand(std::move(apply), std::move(before), std::move(after), ViewChangeText(which),
                        FlowRefresh::Plot) {}

} // namespace velkora
