// SPDX-License-Identifier: MIT
#include "dialogs/draw_options_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QVBoxLayout>

#include "dialogs/dialog_controls.h"

namespace velkora {

// Ties check boxes directly to the caller's flags, so a click takes effect before the dialog
// closes and neither button undoes it. The constructor shows each flag, with any nonzero value as
// checked, and connects handlers that write through pointers into options, which must therefore
// outlive the dialog. OK runs QDialog's own accept(), whose result is also 1.
DrawOptionsDialog::DrawOptionsDialog(QWidget* owner, DrawOptions& options) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Draw Options"));
    auto* layout = new QVBoxLayout(this);
    std::int16_t* flags[5] = {&options.leftToRight, &options.rightToLeft, &options.topToBottom,
                              &options.bottomToTop, &options.aroundSingularity};
    const char* texts[5] = {"Left to Right", "Right to left", "Top to Bottom", "Bottom to Top",
                            "Around Singularity"};
    QCheckBox* boxes[5] = {};
    for (int i = 0; i < 5; ++i) {
        boxes[i] = new QCheckBox(QString::fromLatin1(texts[i]), this);
        boxes[i]->setObjectName(QString::number(101 + i));
        boxes[i]->setChecked(*flags[i] != 0);
        std::int16_t* flag = flags[i];
        // The box flips its own mark; the flag follows at once.
        connect(boxes[i], &QCheckBox::clicked, this, [flag] { *flag = *flag != 0 ? 0 : 1; });
        layout->addWidget(boxes[i]);
    }
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* all = new QCheckBox(QStringLiteral("All"), this);
    all->setObjectName(QStringLiteral("106"));
    // Both arrays are captured by value because they are locals of the constructor; the copied
    // pointers still reach the caller's flags and the boxes.
    connect(all, &QCheckBox::clicked, this, [flags, boxes] {
        for (int i = 0; i < 5; ++i) {
            *flags[i] = 1;
            // setChecked does not emit clicked, so the handlers above stay quiet; otherwise they
            // could flip a flag just set to 1 back to 0.
            boxes[i]->setChecked(true);
        }
    });
    layout->addWidget(all);
    AddOkCancel(this, layout);
    boxes[0]->setFocus(Qt::OtherFocusReason);
}

int RunDrawOptionsDialog(QWidget* owner, DrawOptions& options) {
    DrawOptionsDialog dialog(owner, options);
    return dialog.exec();
}

} // namespace velkora
