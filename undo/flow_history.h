// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>

#include "document/document.h"
#include "undo/flow_commands.h"

namespace velkora {

/// \brief The history of changes to the document, a thin adapter over QUndoStack: each change site reports
/// what kind of change it made and the history records the state before (the last recorded one) and after it.
/// The clean state is the one last loaded or saved; `FlowModified` follows it on undo and redo.
class FlowHistory final : public QObject {
    Q_OBJECT
  public:
    /// \brief `refresh` redraws what a change of that kind shows once a snapshot is back in the model.
    FlowHistory(Document& doc, std::function<void(FlowRefresh)> refresh, QObject* parent = nullptr);
    ~FlowHistory() override;

    /// \brief A fresh history whose start is the state now (start-up, Open, New); it counts as saved.
    void reset();
    /// \brief The state now is the one on disk.
    void markSaved();
    /// \brief Records the change since the last recorded state as one step of kind `change`; `kind` is the
    /// singularity kind that names it. Nothing is recorded when no value changed. True when recorded.
    bool record(FlowChange change, int kind = 0);
    /// \brief Takes back the last step; its values come back bit for bit.
    void undo();
    /// \brief Makes the step taken back again.
    void redo();

    [[nodiscard]] QUndoStack& stack() { return stack_; }
    [[nodiscard]] const FlowSnapshot& recorded() const { return doc_.recorded; }

  signals:
    /// \brief Undo or redo is now possible or not, or its text changed.
    void changed();

  private:
    void apply(const FlowSnapshot& s, FlowRefresh refresh);
    void followClean();
    void sealTop();

    Document& doc_;
    std::function<void(FlowRefresh)> refresh_;
    QUndoStack stack_;
};

} // namespace velkora
