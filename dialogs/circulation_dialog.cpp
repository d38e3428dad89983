// SPDX-License-Identifier: MIT
#include "dialogs/circulation_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"

namespace velkora {

// Edits a single count that the caller owns and that must outlive the dialog, as it is held by
// reference. The constructor shows the current value; accept() parses the text and either stores
// the result and closes, or refuses it and stays open. Both ways out give 1, so the result does
// not tell a caller whether the count was stored.
CirculationDialog::CirculationDialog(QWidget* owner, std::int32_t& pointCount, Messages& messages)
    : QDialog(owner), pointCount_(pointCount), messages_(messages) {
    setWindowTitle(QStringLiteral("Circulation"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel);
    field_ = NumberedField(this, 101);
    field_->setText(QString::asprintf("%ld", static_cast<long>(pointCount)));
    auto* label = new QLabel(QStringLiteral("Number of points:"), panel);
    label->setBuddy(field_);
    row->addWidget(label);
    row->addWidget(field_);
    layout->addWidget(panel);
    AddOkCancel(this, layout);
    SelectAndFocus(field_);
}

void CirculationDialog::accept() {
    // Only a number outside 32 bits comes back empty: "3000000000" is refused, while "12abc" reads
    // as 12 and a blank field as 0.
    const auto value = LeadingInteger(field_->text().toStdString(), FieldReadLength::Circulation);
    if (!value) {
        // The count has not been written yet, so the field gets back the value from before the
        // edit.
        RefuseField(messages_, field_,
                    "The number of points must be a whole number from -2147483648 to 2147483647.",
                    QString::asprintf("%ld", static_cast<long>(pointCount_)));
        return;
    }
    pointCount_ = *value;
    done(1);
}

int RunCirculationDialog(QWidget* owner, std::int32_t& pointCount, Messages& messages) {
    CirculationDialog dialog(owner, pointCount, messages);
    return dialog.exec();
}

} // namespace velkora
