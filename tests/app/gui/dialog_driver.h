// SPDX-License-Identifier: MIT
#pragma once

// Drives the modal dialogs as a user does: a menu command opens one, and while its own event loop runs a
// scripted step types into its fields and presses its buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <type_traits>

#include "app/composition.h"
#include "shell_fixture.h"

namespace velkora::test {

/// Owns the scripted steps still waiting for their dialog, so that a test that ends early leaves none
/// behind to act on the next test's dialogs.
inline QObject& PendingSteps() {
    static QObject owner;
    return owner;
}

/// The main window with the real dialogs in its slots; colour choices go to `chooser`.
struct DialogShell : Shell {
    std::vector<ColorRef> chooserSaw;
    ColorRef nextColour = 0x123456;
    DialogShell() {
        InstallDialogs(services, *window, [this](QWidget*, ColorRef& chosen) {
            chooserSaw.push_back(chosen);
            chosen = nextColour;
        });
    }
    ~DialogShell() { qDeleteAll(PendingSteps().findChildren<QTimer*>(Qt::FindDirectChildrenOnly)); }
};

/// Runs `step` on the next modal dialog of type T that no earlier step has taken, once it is up. A step
/// that fails closes the dialog, so a failed check never leaves the test waiting on a modal loop.
template <class T = QDialog> void OnNextDialog(std::type_identity_t<std::function<void(T*)>> step) {
    auto* timer = new QTimer(&PendingSteps());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || d->property("scripted").toBool() || !d->isVisible()) return;
        d->setProperty("scripted", true);
        timer->stop();
        timer->deleteLater();
        // A main window shown just before may still be taking its activation: let it, then take it back.
        QTest::qWait(20);
        for (int tries = 0; tries < 50 && QApplication::activeWindow() != d; ++tries) {
            QApplication::setActiveWindow(d);
            QTest::qWait(10);
        }
        step(d);
        if (QTest::currentTestFailed() && d->isVisible()) d->done(-1);
    });
    timer->start();
}

/// The widget of a control number.
template <class W = QWidget> W* Control(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QString::number(id));
}

/// The widget that has the focus in the topmost modal dialog, where keys go.
inline QWidget* KeyTarget() {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* w = modal && modal->focusWidget() ? modal->focusWidget() : QApplication::focusWidget();
    return w ? w : modal;
}

/// Types text into whatever has the focus.
inline void Type(const QString& text) {
    QTest::keyClicks(KeyTarget(), text);
}

/// Presses one key on whatever has the focus.
inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), key, modifiers);
}

/// Replaces the focused field's text as a paste does: select all, then Ctrl+V.
inline void Paste(const QString& text) {
    QApplication::clipboard()->setText(text);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_V, Qt::ControlModifier);
}

/// Clicks a button of the dialog by its control number; a check box or radio button on its mark, since a
/// click beside its text does not count.
inline void Click(QWidget* dialog, int id) {
    auto* b = Control<QAbstractButton>(dialog, id);
    QVERIFY2(b, qPrintable(QString("no control %1").arg(id)));
    const bool marked = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    QTest::mouseClick(b, Qt::LeftButton, {},
                      marked ? QPoint(qMin(8, b->width() / 2), b->height() / 2) : QPoint());
}

/// The text of an edit field by control number.
inline QString FieldText(QWidget* dialog, int id) {
    auto* f = Control<QLineEdit>(dialog, id);
    return f ? f->text() : QStringLiteral("<no field %1>").arg(id);
}

/// The object name of the focused widget.
inline QString FocusName() {
    return KeyTarget() ? KeyTarget()->objectName() : QString();
}

} // namespace velkora::test
