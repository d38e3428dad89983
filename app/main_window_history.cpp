// SPDX-License-Identifier: MIT
// The main window's undo history and its view navigation: recording each change, the Undo and Redo items
// and the Home key.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QUndoStack>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/menu_resource.h"
#include "app/plot_window.h"
#include "undo/flow_history.h"

namespace velkora {

// Connects the undo history to the window and answers the keys and menu items that use it. An edit
// on the plot arrives by `flowEdited`, goes through `recordChange` into the history, and the
// history's `changed` signal brings the menu up to date; its refresh callback redraws the plot or
// refills the uniform-flow boxes. The plot and the edit boxes must exist before this runs, since
// it connects to them. `doc_.homeBounds` and `typedSinceFocus_` carry state between the methods.
void MainWindow::setUpHistory() {
    history_ = new FlowHistory(
        doc_,
        [this](FlowRefresh refresh) {
            if (refresh == FlowRefresh::Plot) plot_->refreshPlot();
            if (refresh == FlowRefresh::UniformBoxes) showUniformFlowInBoxes();
        },
        this);
    connect(history_, &FlowHistory::changed, this, &MainWindow::showHistoryInMenu);
    connect(plot_, &PlotWindow::flowEdited, this,
            [this](FlowChange change, int kind) { recordChange(change, kind); });
    doc_.homeBounds = doc_.model.bounds;
    showHistoryInMenu();
    // `textEdited` fires for the user's typing but not for `setText`, so numbers the program
    // writes into a box do not count as typed text.
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        connect(boxes_[i], &QLineEdit::textEdited, this, [this, i] { typedSinceFocus_[i] = true; });
}

// Call it once the model holds the flow to start from, because Home's bounds are copied from the
// model here.
void MainWindow::startHistory() {
    history_->reset();
    doc_.homeBounds = doc_.model.bounds;
}

void MainWindow::recordChange(FlowChange c, int kind) {
    // `record` runs for each kind of change, but Home's bounds follow just a recorded Scale; a
    // zoom leaves them alone, so Home can still undo its effect on the view.
    if (history_->record(c, kind) && c == FlowChange::Scale) doc_.homeBounds = doc_.model.bounds;
    // The changes made on the plot itself show at once with Live Redraw.
    if (c == FlowChange::Insert || c == FlowChange::Move || c == FlowChange::Delete ||
        c == FlowChange::EditSingularity)
        plot_->redrawLive();
}

void MainWindow::showHistoryInMenu() {
    const QUndoStack& stack = history_->stack();
    if (QAction* undo = action(cmd::Undo)) {
        undo->setEnabled(stack.canUndo());
        // `setText` replaces the whole text, so the mnemonic and the key after the tab are written
        // again: an undo text of "Move" gives "&Undo Move" with Ctrl+Z beside it.
        undo->setText(stack.canUndo() ? QStringLiteral("&Undo %1\tCtrl+Z").arg(stack.undoText())
                                      : QStringLiteral("&Undo\tCtrl+Z"));
    }
    if (QAction* redo = action(cmd::Redo)) {
        redo->setEnabled(stack.canRedo());
        redo->setText(stack.canRedo() ? QStringLiteral("&Redo %1\tCtrl+Y").arg(stack.redoText())
                                      : QStringLiteral("&Redo\tCtrl+Y"));
    }
}

void MainWindow::goHome() {
    if (plot_->pictureRunning()) return;
    (void)plot_->showBounds(doc_.homeBounds, FlowChange::HomeView);
}

void MainWindow::zoomAboutCentre(int notches) {
    // The centre uses whole pixels: a plot of 801 by 600 zooms about (400, 300).
    if (plot_->pictureRunning()) return;
    (void)plot_->zoomAt(QPoint(plot_->width() / 2, plot_->height() / 2), notches);
}

bool MainWindow::routeUndoKeyToBox(QObject* watched, QEvent* event) {
    const int i = boxIndex(watched);
    // This test comes before the cast, which would turn -1 into a huge index.
    if (i < 0) return false;
    const auto at = static_cast<std::size_t>(i);
    if (event->type() == QEvent::FocusIn) {
        typedSinceFocus_[at] = false;
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    if (!typedSinceFocus_[at] || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    const int id = AcceleratorCommand(static_cast<QKeyEvent*>(event)->keyCombination());
    if (id != cmd::Undo && id != cmd::Redo) return false;
    // Taken here rather than left to the box: its own redo key differs from desktop to desktop.
    event->accept();
    // Qt sends ShortcutOverride before KeyPress. Accepting the first keeps the key from firing a
    // shortcut; acting on the second alone makes one keystroke one undo step. While a picture
    // runs, the key is taken without effect.
    if (event->type() == QEvent::KeyPress && !plot_->pictureRunning()) {
        if (id == cmd::Undo)
            boxes_[at]->undo();
        else
            boxes_[at]->redo();
    }
    return true;
}

bool MainWindow::isHomeKey(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Home on the keypad counts too, but Shift+Home and Ctrl+Home do not.
    if (key->key() != Qt::Key_Home || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget()) {
        return false;
    }
    // In an edit box Home moves the caret, unless the pointer rests on the plot.
    return boxIndex(watched) < 0 || plot_->underMouse();
}

} // namespace velkora
