// The main window's undo history and its view navigation: recording each change, the Undo and Redo items
// and the Home key.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QUndoStack>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "app/undo/flow_history.h"

namespace velkora {

void MainWindow::setUpHistory() {
    history_ = new FlowHistory(
        model_, view_, shell_,
        [this](FlowRefresh refresh) {
            if (refresh == FlowRefresh::Plot) plot_->refreshPlot();
            if (refresh == FlowRefresh::UniformBoxes) showUniformFlowInBoxes();
        },
        this);
    connect(history_, &FlowHistory::changed, this, &MainWindow::showHistoryInMenu);
    connect(plot_, &PlotWindow::flowEdited, this,
            [this](int change, int kind) { recordChange(change, kind); });
    homeBounds_ = model_.bounds;
    showHistoryInMenu();
}

void MainWindow::startHistory() {
    history_->reset();
    homeBounds_ = model_.bounds;
}

void MainWindow::recordChange(int change, int kind) {
    const auto c = static_cast<FlowChange>(change);
    if (history_->record(c, kind) && c == FlowChange::Scale) homeBounds_ = model_.bounds;
    // The changes made on the plot itself show at once with Live Redraw.
    if (c == FlowChange::Insert || c == FlowChange::Move || c == FlowChange::Delete ||
        c == FlowChange::EditSingularity)
        plot_->redrawLive();
}

void MainWindow::showHistoryInMenu() {
    const QUndoStack& stack = history_->stack();
    if (QAction* undo = action(cmd::Undo)) {
        undo->setEnabled(stack.canUndo());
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
    (void)plot_->showBounds(homeBounds_, static_cast<int>(FlowChange::HomeView));
}

bool MainWindow::isHomeKey(QObject* watched, QEvent* event) const {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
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
