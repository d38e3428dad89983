// SPDX-License-Identifier: MIT
#include "dialogs/plot_parameters_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "dialogs/dialog_controls.h"

namespace velkora {

// Edits the model's time step and two spacings through text fields. accept() reads all three into
// locals and writes to the model only when each is finite, so a refused third field leaves the
// first two unstored as well. Cancel is left to QDialog's own reject(), so the result tells OK (1)
// from Cancel (0).
PlotParametersDialog::PlotParametersDialog(QWidget* owner, FlowModel& model, Messages& messages)
    : QDialog(owner), model_(model), messages_(messages) {
    setWindowTitle(QStringLiteral("Plot Parameters"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    // Labels beside the fields: the time step and the two spacings, top to bottom.
    const QString names[3] = {QStringLiteral("δt"), QStringLiteral("δx"), QStringLiteral("δy")};
    const double values[3] = {model.plot.dt, model.plot.dx, model.plot.dy};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(names[i], panel);
        // A copy of the label's font, so the changes show only once it is set back.
        QFont f = label->font();
        f.setItalic(true);
        f.setBold(true);
        label->setFont(f);
        fields_[i] = NumberedField(this, 101 + i);
        fields_[i]->setText(FormatReal("%.5lf", values[i]));
        label->setBuddy(fields_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    layout->addWidget(panel);
    AddOkCancel(this, layout);
    SelectAndFocus(fields_[0]);
}

void PlotParametersDialog::accept() {
    double v[3];
    const char* names[3] = {"dt", "dx", "dy"};
    // Nothing is stored before the loop below has passed, so these are still the model's old
    // values, ready to go back into a refused field.
    const double shown[3] = {model_.plot.dt, model_.plot.dx, model_.plot.dy};
    for (int i = 0; i < 3; ++i) {
        v[i] = ReadRealField(fields_[i], FieldReadLength::PlotParameters);
        // "1e999" reads as infinite and is refused, while text without a leading number reads as 0
        // and passes.
        if (!std::isfinite(v[i])) {
            RefuseField(messages_, fields_[i], std::string(names[i]) + " must be a finite number.",
                        FormatReal("%.5lf", shown[i]));
            // Stops at the first bad field, so the focus and selection stay there; another bad
            // field is reported at the next OK.
            return;
        }
    }
    // The sign is dropped rather than refused: "-0.01" is stored as 0.01, and zero stays zero.
    model_.plot.dt = std::fabs(v[0]);
    model_.plot.dx = std::fabs(v[1]);
    model_.plot.dy = std::fabs(v[2]);
    // The core radius is not shown here, but a negative one from a workfile is made positive all the same.
    model_.coreRadius = std::fabs(model_.coreRadius);
    done(1);
}

int RunPlotParametersDialog(QWidget* owner, FlowModel& model, Messages& messages) {
    PlotParametersDialog dialog(owner, model, messages);
    return dialog.exec();
}

} // namespace velkora
