// SPDX-License-Identifier: MIT
#include "dialogs/singularity_edit_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "dialogs/dialog_controls.h"
#include "model/singularity.h"

namespace velkora {

// Edits one record of the table through three text fields and a row of kind buttons. The
// constructor fills them from the record, or from fixed starting values for a new one, and a click
// on a button changes just editKind_. The model stays untouched until accept has read all three
// fields, so Cancel or a refused value leaves the record as it was. RunSingularityEditDialog tests
// the index beforehand, because the constructor and accept subscript the table without a check.
SingularityEditDialog::SingularityEditDialog(QWidget* owner, FlowModel& model, int editTarget,
                                             Messages& messages)
    : QDialog(owner), model_(model), messages_(messages), editTarget_(editTarget) {
    setWindowTitle(QStringLiteral("Edit Singularity"));
    auto* layout = new QVBoxLayout(this);

    auto* parameters = new QGroupBox(QStringLiteral(" Singularity Parameters"), this);
    auto* grid = new QGridLayout(parameters);
    for (int i = 0; i < 3; ++i)
        fields_[i] = NumberedField(this, 101 + i);
    auto* intensityLabel = new QLabel(QStringLiteral("Intensity, Q :"), parameters);
    intensityLabel->setBuddy(fields_[0]);
    grid->addWidget(intensityLabel, 0, 0);
    grid->addWidget(fields_[0], 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Position"), parameters), 1, 0, 1, 2);
    auto* xLabel = new QLabel(QStringLiteral("X :"), parameters);
    xLabel->setBuddy(fields_[1]);
    auto* yLabel = new QLabel(QStringLiteral("Y :"), parameters);
    yLabel->setBuddy(fields_[2]);
    grid->addWidget(xLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(fields_[1], 2, 1);
    grid->addWidget(yLabel, 3, 0, Qt::AlignRight);
    grid->addWidget(fields_[2], 3, 1);
    layout->addWidget(parameters);

    auto* type = new QGroupBox(QStringLiteral(" Type"), this);
    auto* typeRow = new QHBoxLayout(type);
    QRadioButton* radios[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string_view name = SingularityKindName(Source + i);
        radios[i] =
            new QRadioButton(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), type);
        radios[i]->setObjectName(QString::number(Source + i));
        const auto kind = static_cast<std::int16_t>(Source + i);
        // The clicked signal comes from the user's clicks and not from setChecked, so checking the
        // opening button below leaves editKind_ alone.
        connect(radios[i], &QRadioButton::clicked, this, [this, kind] { editKind_ = kind; });
        typeRow->addWidget(radios[i]);
    }
    layout->addWidget(type);
    AddOkCancel(this, layout);

    if (editTarget_ == NewSingularityTarget) {
        shown_[0] = QStringLiteral("-1.00");
        shown_[1] = shown_[2] = QStringLiteral("0.00");
        editKind_ = Source;
        // From here on the target is a real index: with 4 records it becomes 4, the slot behind
        // the last. The count stays 4 until the caller raises it.
        editTarget_ = model_.table.count;
    } else {
        const Singularity& s = model_.table[editTarget_];
        shown_[0] = FormatReal("%.2lf", s.intensity);
        shown_[1] = FormatReal("%.2lf", s.x);
        shown_[2] = FormatReal("%.2lf", s.y);
        // A kind that only a workfile can bring checks no button and is kept unless one is clicked.
        editKind_ = s.kind;
    }
    for (int i = 0; i < 3; ++i)
        fields_[i]->setText(shown_[i]);
    // The range test keeps the subscript inside radios: a kind of Source + 1 checks radios[1].
    if (editKind_ >= Source && editKind_ <= Dipole) radios[editKind_ - Source]->setChecked(true);
    SelectAndFocus(fields_[0]);
}

void SingularityEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QWidget* owner = parentWidget();
    if (!owner) return;
    // To the owner's left (-155, 73 in dialog units), so the list or the plot stays in sight; kept on the
    // screen when the owner sits at its left edge.
    const QFontMetrics fm = fontMetrics();
    const int unitX = fm.averageCharWidth();
    const int unitY = fm.height();
    // A dialog unit is a quarter of the character width across and an eighth of the height down.
    // Width 7 gives -155 * 7 / 4 = -271; dividing first would cut 7 / 4 to 1 and give -155.
    QPoint at = owner->mapToGlobal(QPoint(0, 0)) + QPoint(-155 * unitX / 4, 73 * unitY / 8);
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // std::clamp needs its lower bound not above its upper one. The inner max ensures that
        // when the dialog is wider than the screen, which then pins it to the left edge.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - frameGeometry().width())));
        at.setY(
            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - frameGeometry().height())));
    }
    move(at);
}

void SingularityEditDialog::accept() {
    double v[3];
    const char* names[3] = {"Intensity, Q", "X", "Y"};
    for (int i = 0; i < 3; ++i) {
        v[i] = ReadRealField(fields_[i], FieldReadLength::SingularityEdit);
        // Infinities and NaN stop here at the first bad field, before anything is written to the
        // record.
        if (!std::isfinite(v[i])) {
            RefuseField(messages_, fields_[i], std::string(names[i]) + " must be a finite number.",
                        shown_[i]);
            return;
        }
    }
    // The record's listSelected mark is not written here; the list dialog sets it for a new
    // record.
    Singularity& s = model_.table[editTarget_];
    s.intensity = v[0];
    s.x = v[1];
    s.y = v[2];
    s.kind = editKind_;
    model_.flowModified = 1;
    done(1);
}

int RunSingularityEditDialog(QWidget* owner, FlowModel& model, int editTarget, Messages& messages) {
    // A full table makes the new target equal to the capacity, so it is turned away with the same
    // 0 as Cancel. The dialog still gets the original editTarget, since NewSingularityTarget
    // selects the starting values.
    const int target = editTarget == NewSingularityTarget ? model.table.count : editTarget;
    if (target < 0 || target >= SingularityCapacity) return 0;
    SingularityEditDialog dialog(owner, model, editTarget, messages);
    return dialog.exec();
}

} // namespace velkora
