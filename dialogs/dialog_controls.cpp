// SPDX-License-Identifier: MIT
#include "dialogs/dialog_controls.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <string>

#include "gui/edit_box_number.h"

namespace velkora {

// Gives the dialogs common ways to make, fill, read and refuse their edit fields and to add their
// buttons. Readers look at no more than readLength characters and leave it to the caller to judge
// the result; a caller that cannot use it passes the field to RefuseField and returns without
// ending the dialog. AddOkCancel sends the buttons to the dialog's accept() and reject(), where
// the values are stored or dropped.
QString FormatReal(const char* format, double value) {
    // -0.0 + 0.0 is +0.0: a bound or position of zero reads "0.00" as the user typed it.
    return QString::asprintf(format, value == 0.0 ? 0.0 : value);
}

double ReadRealField(const QLineEdit* field, std::size_t readLength) {
    return EditBoxNumber(field->text().toStdString(), readLength);
}

std::optional<std::int32_t> LeadingInteger(std::string_view text, std::size_t readLength) {
    // The cut comes first, so blanks and the sign use up the limit too: with a length of 4, "
    // -123" reads as -1.
    text = text.substr(0, readLength);
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    // Takes one sign at most: in "--5" the second one stops the digit loop at once and the result
    // is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated as a magnitude in 64 bits; a run that leaves the 32-bit range is not a usable number.
    std::int64_t magnitude = 0;
    // One more than the largest positive value, 2147483648, so that the magnitude of "-2147483648"
    // gets through the loop.
    constexpr std::int64_t Limit = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the run is.
        if (magnitude > Limit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // Catches the one case the loop lets through: 2147483648 without a minus sign.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void RefuseField(Messages& messages, QLineEdit* field, std::string_view why, const QString& shownAgain) {
    messages.Show(MessageOwner::FocusWindow, why, ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
    field->setText(shownAgain);
    // Comes after setText, which clears any selection.
    SelectAndFocus(field);
}

QLineEdit* NumberedField(QDialog* dialog, int id) {
    auto* field = new QLineEdit(dialog);
    field->setObjectName(QString::number(id));
    return field;
}

void SelectAndFocus(QLineEdit* field) {
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

OkCancel AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    // Connected through QDialog's virtual slots, so a dialog's own override runs even where it is
    // declared private.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("2"));
    // Push buttons in a dialog are auto-default, and Cancel would then take Enter while it has the
    // focus; with this off, Enter stays with OK.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    layout->addLayout(row);
    // The dialogs hold a few fixed fields: a fixed size, as their templates had, and no maximize button.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return {ok, cancel};
}

} // namespace velkora
