// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <cstdint>

#include "model/flow_model.h"
#include "platform/messages.h"

class QLineEdit;

namespace velkora {

/// \brief `EditTarget` for a new record: the dialog fills the record just behind the last one.
inline constexpr int NewSingularityTarget = -1;

/// \brief "Edit Singularity": kind (radio buttons 301-303), intensity (101), x (102) and y (103) of one
/// record. OK writes them into the record, sets `FlowModified` and ends with 1; the count is not changed
/// (the list's "Add" counts a new record). Cancel ends with 0 and leaves the record alone.
class SingularityEditDialog final : public QDialog {
    Q_OBJECT
  public:
    /// \brief `editTarget` is a record index, or NewSingularityTarget for the record at index count.
    SingularityEditDialog(QWidget* owner, FlowModel& model, int editTarget, Messages& messages);

    /// \brief The record this dialog writes on OK.
    [[nodiscard]] int editTarget() const { return editTarget_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void accept() override;

    FlowModel& model_;
    Messages& messages_;
    int editTarget_;
    std::int16_t editKind_ = Source;
    QLineEdit* fields_[3] = {}; ///< 101 intensity, 102 x, 103 y
    QString shown_[3];
};

/// \brief Runs the Edit Singularity dialog modally for `editTarget`; returns 1 after OK, 0 after Cancel. A
/// target outside the table's capacity ends at once with 0.
int RunSingularityEditDialog(QWidget* owner, FlowModel& model, int editTarget, Messages& messages);

} // namespace velkora
