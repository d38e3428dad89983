// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "model/flow_model.h"
#include "platform/messages.h"

class QListWidget;

namespace velkora {

/// \brief The list's row for one record: "%7s @(% 7.2lf,% 7.2lf) Intensity = % 7.4lf" with the kind's name.
[[nodiscard]] QString SingularityRow(const Singularity& s);

/// \brief Records copied or cut in the list, kept for the run so they can be pasted at a later opening.
using SingularityClipboard = std::vector<Singularity>;

/// \brief A change the list made to the table, reported as it happens.
enum class SingularityListChange { Edit, Add, Cut, Paste };
/// \brief Told of each change the list makes, so that each can be taken back on its own.
using SingularityListChanged = std::function<void(SingularityListChange)>;

/// \brief "Singularities List": one row per record in table order (list box 101, extended selection),
/// "Edit" (200) over the selected rows, "Add" (201) behind the last record, "Copy" (202), "Cut" (203) and
/// "Paste" (204) through `clipboard`. OK ends with 1, Cancel with 0; edits are in the table already. The
/// Delete key removes the selected rows without copying them; a double click on a row edits it.
class SingularityListDialog final : public QDialog {
    Q_OBJECT
  public:
    SingularityListDialog(QWidget* owner, FlowModel& model, SingularityClipboard& clipboard,
                          Messages& messages, SingularityListChanged changed = {});

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rebuild();
    void takeOverSelection();
    void edit();
    void add();
    void copy();
    void cut();
    /// Removes the records whose rows are selected (as taken over), reporting the change as a cut.
    void removeSelected();
    void paste();

    FlowModel& model_;
    SingularityClipboard& clipboard_;
    Messages& messages_;
    QListWidget* list_ = nullptr;
    SingularityListChanged changed_;
};

/// \brief Runs the Singularities List dialog modally; returns 1 after OK, 0 after Cancel.
int RunSingularityListDialog(QWidget* owner, FlowModel& model, SingularityClipboard& clipboard,
                             Messages& messages, SingularityListChanged changed = {});

} // namespace velkora
