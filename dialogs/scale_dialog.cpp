// SPDX-License-Identifier: MIT
#include "dialogs/scale_dialog.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "dialogs/dialog_controls.h"

namespace velkora {

namespace {

enum Field { Xmin, Ymin, Xmax, Ymax };

} // namespace

ScaleDialog::ScaleDialog(QWidget* owner, ViewBounds& bounds, ViewTransform& view, QSize plotClient,
                         Messages& messages)
    : QDialog(owner), bounds_(bounds), view_(view), plotClient_(plotClient), messages_(messages) {
    setWindowTitle(QStringLiteral("Scale"));
    auto* layout = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    const char* labels[4] = {"Xmin :", "Ymin :", "Xmax :", "Ymax :"};
    for (int i = 0; i < 4; ++i) {
        fields_[i] = NumberedField(this, 101 + i);
        auto* label = new QLabel(QString::fromLatin1(labels[i]), panel);
        label->setBuddy(fields_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    layout->addWidget(panel);
    AddOkCancel(this, layout);

    // Typing in Xmin mirrors the other three at every key, but leaves Xmin's own text alone until it loses
    // the focus or OK reads it: rewriting it under the caret would turn "2", "0" into "-2.000".
    connect(fields_[Xmin], &QLineEdit::textEdited, this, [this] { xminReported(false); });
    fields_[Xmin]->installEventFilter(this);
    showBounds();
}

void ScaleDialog::showBounds() {
    // Xmin first: its report rewrites the other three, and the true bounds written after it win.
    fields_[Xmin]->setText(FormatReal("%.2lf", bounds_.xmin));
    xminReported(true);
    fields_[Xmax]->setText(FormatReal("%.2lf", bounds_.xmax));
    fields_[Ymin]->setText(FormatReal("%.2lf", bounds_.ymin));
    fields_[Ymax]->setText(FormatReal("%.2lf", bounds_.ymax));
    // The program's own focus move is no report of the user's: the bounds just shown must stay.
    rewriting_ = true;
    SelectAndFocus(fields_[Xmin]);
    rewriting_ = false;
}

void ScaleDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] { settled_ = true; });
}

bool ScaleDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fields_[Xmin] && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Only focus the user moves within the open dialog counts: the focus given while the dialog shows
        // itself, and its window coming and going (a message box over it, another program), are not the
        // user entering or leaving the field, and must not overwrite the bounds just shown.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (settled_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            xminReported(true);
    }
    return QDialog::eventFilter(watched, event);
}

void ScaleDialog::xminReported(bool writeBack) {
    if (rewriting_) return;
    double a = ReadRealField(fields_[Xmin], FieldReadLength::Scale);
    // An unreadable width ("1e999") leaves the others alone; OK turns it down.
    if (!std::isfinite(a)) return;
    rewriting_ = true;
    if (a > 0.0) {
        a = -a;
        if (writeBack) fields_[Xmin]->setText(FormatReal("%.2lf", a));
    }
    fields_[Xmax]->setText(FormatReal("%.2lf", -a));
    fields_[Ymin]->setText(FormatReal("%.2lf", a / 1.5));
    fields_[Ymax]->setText(FormatReal("%.2lf", -a / 1.5));
    rewriting_ = false;
}

void ScaleDialog::writeXminBack() {
    const double a = ReadRealField(fields_[Xmin], FieldReadLength::Scale);
    if (!std::isfinite(a) || a <= 0.0) return;
    rewriting_ = true;
    fields_[Xmin]->setText(FormatReal("%.2lf", -a));
    rewriting_ = false;
}

void ScaleDialog::accept() {
    // Enter pressed while typing in Xmin: the field still holds the typed width, not yet made negative.
    writeXminBack();
    const char* names[4] = {"Xmin", "Ymin", "Xmax", "Ymax"};
    const double shown[4] = {bounds_.xmin, bounds_.ymin, bounds_.xmax, bounds_.ymax};
    double v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ReadRealField(fields_[i], FieldReadLength::Scale);
        if (!std::isfinite(v[i])) {
            rewriting_ = true;
            RefuseField(messages_, fields_[i], std::string(names[i]) + " must be a finite number.",
                        FormatReal("%.2lf", shown[i]));
            rewriting_ = false;
            return;
        }
    }
    double xmin = v[Xmin], ymin = v[Ymin], xmax = v[Xmax], ymax = v[Ymax];
    const bool xminWasZero = xmin == 0.0;
    if (xmin == xmax) xmax = xmin + 1.0;
    if (ymin == ymax) ymax = ymin + 1.0;
    if (xmin < xmax) xmin = -xmax;
    if (ymin < ymax) ymin = -ymax;
    // Bounds so far apart that their width or height overflows would give the view no scale at all.
    if (!std::isfinite(xmax - xmin) || !std::isfinite(ymax - ymin)) {
        messages_.Show(MessageOwner::FocusWindow, "The view is too wide or too high: choose smaller bounds.",
                       ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
        showBounds();
        return;
    }
    FitView(view_, bounds_, plotClient_.width(), plotClient_.height(), xmin, ymin, xmax, ymax);
    if (!xminWasZero) {
        done(1);
        return;
    }
    showBounds();
}

int RunScaleDialog(QWidget* owner, ViewBounds& bounds, ViewTransform& view, QSize plotClient,
                   Messages& messages) {
    ScaleDialog dialog(owner, bounds, view, plotClient, messages);
    return dialog.exec();
}

} // namespace velkora
