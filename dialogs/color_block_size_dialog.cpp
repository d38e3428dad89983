// SPDX-License-Identifier: MIT
#include "dialogs/color_block_size_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"

namespace velkora {

ColorBlockSizeDialog::ColorBlockSizeDialog(QWidget* owner, ColorBlockSize& size)
    : QDialog(owner), size_(size) {
    setWindowTitle(QStringLiteral("Color Block Size"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    const char* labels[2] = {"Width", "Height"};
    const std::int16_t values[2] = {size.width, size.height};
    for (int i = 0; i < 2; ++i) {
        fields_[i] = NumberedField(this, 101 + i);
        // Unsigned: a size of -1 shows as 65535.
        shown_[i] = QString::number(static_cast<std::uint16_t>(values[i]));
        fields_[i]->setText(shown_[i]);
        auto* label = new QLabel(QString::fromLatin1(labels[i]), panel);
        label->setBuddy(fields_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    layout->addWidget(panel);
    AddOkCancel(this, layout);
    SelectAndFocus(fields_[0]);
}

void ColorBlockSizeDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
}

void ColorBlockSizeDialog::accept() {
    std::int16_t* targets[2] = {&size_.width, &size_.height};
    for (int i = 0; i < 2; ++i) {
        // A text left as it was shown keeps its value: four characters of "65535" would read 6553, so
        // an OK without edits would otherwise change a size the user never touched.
        if (fields_[i]->text() == shown_[i]) continue;
        // Four characters never leave the 32-bit range.
        const auto value = LeadingInteger(fields_[i]->text().toStdString(), FieldReadLength::ColorBlockSize);
        *targets[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(value.value_or(0)));
    }
    done(1);
}

int RunColorBlockSizeDialog(QWidget* owner, ColorBlockSize& size) {
    ColorBlockSizeDialog dialog(owner, size);
    return dialog.exec();
}

} // namespace velkora
