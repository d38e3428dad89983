/*
 * Lets the user type the plot's bounds and fits the view to them. Xmin leads: a change to it, or
 * focus entering or leaving it, recomputes the other three fields as a symmetric window with a 3:2
 * ratio. OK reads all four fields, adjusts equal or uneven bounds, turns down those that are not
 * finite and passes the rest to FitView. The dialog works directly on the caller's bounds and
 * view, which must outlive it, and changes neither before that call.
 */
#include "app/dialogs/scale_dialog.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/dialog_controls.h"

namespace velkora {

namespace {

// Index into fields_, and also the row in the grid; the labels in the constructor follow the same
// order, with Ymin before Xmax.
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
        // The fields get the numbers 101 to 104 in the order of Field.
        fields_[i] = NumberedField(this, 101 + i);
        auto* label = new QLabel(QString::fromLatin1(labels[i]), panel);
        label->setBuddy(fields_[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(fields_[i], i, 1);
    }
    layout->addWidget(panel);
    AddOkCancel(this, layout);

    connect(fields_[Xmin], &QLineEdit::textChanged, this, &ScaleDialog::xminReported);
    fields_[Xmin]->installEventFilter(this);
    showBounds();
}

void ScaleDialog::showBounds() {
    // Xmin first: its notification rewrites the other three, and the true bounds written after it win.
    fields_[Xmin]->setText(FormatReal("%.2lf", bounds_.xmin));
    fields_[Xmax]->setText(FormatReal("%.2lf", bounds_.xmax));
    fields_[Ymin]->setText(FormatReal("%.2lf", bounds_.ymin));
    fields_[Ymax]->setText(FormatReal("%.2lf", bounds_.ymax));
    SelectAndFocus(fields_[Xmin]);
}

// Values typed into the other three fields are therefore replaced when the focus returns to Xmin.
// The event itself is passed on, so the field still handles its focus as usual.
bool ScaleDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fields_[Xmin] && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        xminReported();
    return QDialog::eventFilter(watched, event);
}

void ScaleDialog::xminReported() {
    // The setText on Xmin below emits textChanged and calls this method again; the flag ends that
    // inner call at once.
    if (rewriting_) return;
    double a = ReadRealField(fields_[Xmin], FieldReadLength::Scale);
    // An unreadable width ("1e999") leaves the others alone; OK turns it down.
    if (!std::isfinite(a)) return;
    rewriting_ = true;
    // The left bound is taken as negative, so a typed 3 becomes -3.00 and gives Xmax 3.00, Ymin
    // -2.00 and Ymax 2.00.
    if (a > 0.0) {
        a = -a;
        fields_[Xmin]->setText(FormatReal("%.2lf", a));
    }
    fields_[Xmax]->setText(FormatReal("%.2lf", -a));
    fields_[Ymin]->setText(FormatReal("%.2lf", a / 1.5));
    fields_[Ymax]->setText(FormatReal("%.2lf", -a / 1.5));
    rewriting_ = false;
}

void ScaleDialog::accept() {
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = ReadRealField(fields_[i], FieldReadLength::Scale);
    double xmin = v[Xmin], ymin = v[Ymin], xmax = v[Xmax], ymax = v[Ymax];
    // Noted before the adjustments below, which can overwrite xmin.
    const bool xminWasZero = xmin == 0.0;
    // Equal bounds are widened first, then the lower one is mirrored from the upper: 2 and 2
    // become 2 and 3, then -3 and 3. Likewise -3 and 5 become -5 and 5.
    if (xmin == xmax) xmax = xmin + 1.0;
    if (ymin == ymax) ymax = ymin + 1.0;
    if (xmin < xmax) xmin = -xmax;
    if (ymin < ymax) ymin = -ymax;
    // Bounds whose width or height is not a finite number would give the view no scale at all.
    if (!std::isfinite(xmax - xmin) || !std::isfinite(ymax - ymin)) {
        // bounds_ has not been touched yet, so this puts the last accepted values back in the
        // fields.
        showBounds();
        messages_.Show(MessageOwner::FocusWindow,
                       "The bounds must be finite numbers whose width and height are finite too.",
                       ProductCaption, MessageIcon::Stop, MessageButtons::Ok);
        SelectAndFocus(fields_[Xmin]);
        return;
    }
    FitView(view_, bounds_, plotClient_.width(), plotClient_.height(), xmin, ymin, xmax, ymax);
    // done(1) closes the dialog with QDialog::Accepted. After a typed Xmin of zero the view is
    // fitted too, but the dialog stays open and shows the bounds again.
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
