// SPDX-License-Identifier: MIT
// Undo and redo on the real main window, and the wheel zoom, middle-button pan and Home key of the plot:
// every step taken back restores the flow bit for bit, and the view follows the pointer.

#include <QMenu>
#include <QMenuBar>
#include <QUndoStack>
#include <QWheelEvent>
#include <cmath>
#include <vector>

#include "app/status_line.h"
#include "dialog_driver.h"
#include "dialogs/singularity_list_dialog.h"
#include "model/workfile.h"
#include "undo/flow_history.h"
#include "view/view_navigation.h"

using namespace velkora;
using namespace velkora::test;

namespace {

FlowSnapshot Now(const Shell& s) {
    return CaptureFlow(s.model(), s.view(), s.window->shell());
}

QString UndoText(const Shell& s) {
    return s.window->action(cmd::Undo)->text();
}

/// Writes a small flow with reals that no decimal text gives back exactly, and opens it.
std::string OpenSampleFlow(Shell& s, const QTemporaryDir& dir,
                           ViewBounds bounds = {-15.0, 15.0, -10.0, 10.0}) {
    const std::string path = dir.filePath("flow.xyb").toStdString();
    FlowModel flow;
    flow.uniform = {1.0 / 3.0, M_PI / 7};
    flow.bounds = bounds;
    (void)AppendSingularity(flow.table, Source, 2.0 / 3.0, -1.0 / 7.0, 1.1);
    (void)AppendSingularity(flow.table, Vortex, -4.3, 2.9, -0.7);
    NullStatusSink quiet;
    if (WriteWorkfileBinary(path, flow, quiet) != 1) return {};
    s.files.next = path;
    s.window->command(cmd::Open);
    return path;
}

void Wheel(QWidget* w, QPoint p, int delta) {
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void Pan(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::MiddleButton, Qt::NoModifier, from);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::MiddleButton, Qt::NoModifier, to);
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

} // namespace

class UndoHistoryTest : public QObject {
    Q_OBJECT
  private slots:
    void editMenuEndsWithUndoAndRedo();
    void everyChangeIsTakenBackAndRedone();
    void eachChangeInTheRealListIsItsOwnStep();
    void undoClearsTheModifiedFlagOnlyAtTheSavedState();
    void newAndOpenStartAFreshHistoryResetDataDoesNot();
    void wheelNotchKeepsTheWorldPointUnderThePointer();
    void tenNotchesInAndTenOutReturnTheBounds();
    void middleDragPansByThePixelsDragged();
    void zoomIsRefusedWhereTheViewWouldBreak();
    void homeReturnsToTheLoadedOrScaledBounds();
    void undoKeysInABoxTakeBackItsTyping_data();
    void undoKeysInABoxTakeBackItsTyping();
    void viewKeysWorkWhereverTheFocusIs_data();
    void viewKeysWorkWhereverTheFocusIs();
};

void UndoHistoryTest::editMenuEndsWithUndoAndRedo() {
    Shell s;
    QMenu* edit = nullptr;
    for (QAction* a : s.window->menuBar()->actions())
        if (a->text() == "&Edit") edit = a->menu();
    QVERIFY(edit);
    const QList<QAction*> items = edit->actions();
    QVERIFY(items.size() >= 3);
    QVERIFY(items[items.size() - 3]->isSeparator());
    QCOMPARE(items[items.size() - 2]->text(), QString("&Undo\tCtrl+Z"));
    QCOMPARE(items[items.size() - 1]->text(), QString("&Redo\tCtrl+Y"));
    QVERIFY(!items[items.size() - 2]->isEnabled());
    QVERIFY(!items[items.size() - 1]->isEnabled());
    // The items before them keep their places.
    QCOMPARE(items[0]->text(), QString("&Cut\tShift+Del"));
    QCOMPARE(items[items.size() - 4]->text(), QString("Refresh Screen\tAlt+Del"));
}

void UndoHistoryTest::everyChangeIsTakenBackAndRedone() {
    Shell s;
    QTemporaryDir dir;
    s.services.dialogs.singularityEdit = [&](QWidget*, int target) {
        s.model().table[target].intensity = 0.1 + 0.2; // not 0.3: the bits must come back, not a rounding
        return 1;
    };
    s.services.dialogs.singularityList = [&](QWidget*) {
        (void)AppendSingularity(s.model().table, Dipole, 1e-3 / 3.0, 5.5, 2.0);
        return 1;
    };
    s.services.dialogs.scale = [&](QWidget*) {
        FitView(s.view(), s.model().bounds, s.plot()->width(), s.plot()->height(), -7.3, -4.1, 7.3, 4.1);
        return 1;
    };
    s.services.dialogs.drawOptions = [&](QWidget*) {
        s.model().drawOptions.leftToRight = 0;
        return 1;
    };
    QVERIFY(!OpenSampleFlow(s, dir).empty());
    QCOMPARE(int(s.model().table.count), 2);
    QVERIFY(!s.window->action(cmd::Undo)->isEnabled());

    std::vector<FlowSnapshot> states{Now(s)};
    QStringList texts;
    auto step = [&](const QString& text) {
        states.push_back(Now(s));
        texts << text;
        QCOMPARE(UndoText(s), "&Undo " + text + "\tCtrl+Z");
    };

    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(5.0, 5.0));
    step("Insert Source");

    s.window->command(cmd::MoveMode);
    const QPoint vortex = s.pixelOf(-4.3, 2.9);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, vortex);
    QTest::mouseMove(s.plot(), vortex + QPoint(40, 30));
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, vortex + QPoint(40, 30));
    step("Move Vortex");

    s.window->command(cmd::InsertMode);
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(2.0 / 3.0, -1.0 / 7.0));
    step("Edit Source");

    s.window->command(cmd::SingularityList);
    step("Singularities List");

    // Typing a speed changes the model at each key; the keystrokes make one step.
    QLineEdit* speed = s.window->editBox(cmd::SpeedBox);
    speed->selectAll();
    QTest::keyClicks(speed, "2.5");
    QCOMPARE(s.model().uniform.speed, 2.5);
    step("Uniform Flow Speed");

    s.window->command(cmd::Scale);
    QCOMPARE(s.model().bounds.xmax, 7.3);
    step("Scale");

    s.window->command(cmd::DrawOptions);
    step("Draw Options");

    // A dialog that changes nothing leaves no step.
    s.window->command(cmd::DrawOptions);
    QCOMPARE(s.window->history().stack().count(), int(texts.size()));

    // Back one by one, with the keys, to the loaded file.
    for (auto k = static_cast<int>(states.size()) - 1; k > 0; --k) {
        QTest::keyClick(s.window->editBox(cmd::IntensityBox), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(SameFlow(Now(s), states[static_cast<std::size_t>(k - 1)]), qPrintable(texts[k - 1]));
        QCOMPARE(s.window->action(cmd::Redo)->text(), "&Redo " + texts[k - 1] + "\tCtrl+Y");
    }
    QCOMPARE(int(s.model().flowModified), 0);
    QVERIFY(!s.window->action(cmd::Undo)->isEnabled());
    QCOMPARE(s.model().uniform.speed, 1.0 / 3.0);
    QCOMPARE(speed->text(), QString("0.33"));
    // The picture shows the loaded flow again: the inserted symbol is gone.
    s.plot()->flushRepaint();
    QVERIFY(!s.plot()->retainedValid());

    for (std::size_t k = 1; k < states.size(); ++k) {
        QTest::keyClick(s.window->editBox(cmd::IntensityBox), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY2(SameFlow(Now(s), states[k]), qPrintable(texts[static_cast<qsizetype>(k - 1)]));
    }
    QCOMPARE(int(s.model().flowModified), 1);
    QVERIFY(!s.window->action(cmd::Redo)->isEnabled());
    QCOMPARE(s.model().drawOptions.leftToRight, std::int16_t(0));
    QCOMPARE(s.model().table[0].intensity, 0.1 + 0.2);
}

void UndoHistoryTest::eachChangeInTheRealListIsItsOwnStep() {
    DialogShell s;
    (void)AppendSingularity(s.model().table, Source, 1.0 / 3.0, 2.0, 1.0);
    (void)AppendSingularity(s.model().table, Vortex, -2.0, 1.0 / 7.0, -1.5);
    s.window->history().reset();
    const FlowSnapshot start = Now(s);
    FlowSnapshot afterCut;
    OnNextDialog([&](QDialog* list) {
        Click(list, 203); // cuts the selected first row, the source
        afterCut = Now(s);
        Click(list, 204); // pastes it behind the vortex
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(int(s.model().table.count), 2);
    QCOMPARE(int(s.model().table[0].kind), int(Vortex));
    QCOMPARE(UndoText(s), QString("&Undo List Paste\tCtrl+Z"));
    QCOMPARE(s.window->history().stack().count(), 2);
    s.window->command(cmd::Undo);
    QVERIFY(SameFlow(Now(s), afterCut));
    QCOMPARE(UndoText(s), QString("&Undo List Cut\tCtrl+Z"));
    s.window->command(cmd::Undo);
    QVERIFY(SameFlow(Now(s), start));
    QCOMPARE(s.model().table[0].x, 1.0 / 3.0);
}

void UndoHistoryTest::undoClearsTheModifiedFlagOnlyAtTheSavedState() {
    Shell s;
    QTemporaryDir dir;
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(3.0, 3.0));
    QCOMPARE(int(s.model().flowModified), 1);
    s.files.next = dir.filePath("saved.xyb").toStdString();
    s.window->command(cmd::SaveAs);
    QCOMPARE(int(s.model().flowModified), 0);
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(-3.0, 3.0));
    QCOMPARE(int(s.model().flowModified), 1);

    const struct {
        int command;
        int count;
        int modified;
    } walk[] = {
        {cmd::Undo, 1, 0}, // the state on disk
        {cmd::Undo, 0, 1}, // before the save: not what the file holds
        {cmd::Redo, 1, 0},
        {cmd::Redo, 2, 1},
    };
    for (const auto& w : walk) {
        s.window->command(w.command);
        QCOMPARE(int(s.model().table.count), w.count);
        QCOMPARE(int(s.model().flowModified), w.modified);
    }
    // Back at the saved state nothing is asked on New.
    s.window->command(cmd::Undo);
    s.messages.boxes.clear();
    s.window->command(cmd::New);
    QVERIFY(s.messages.boxes.empty());
}

void UndoHistoryTest::newAndOpenStartAFreshHistoryResetDataDoesNot() {
    Shell s;
    QTemporaryDir dir;
    s.messages.answer = MessageResult::No;
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(3.0, 3.0));
    QVERIFY(s.window->action(cmd::Undo)->isEnabled());
    s.window->command(cmd::New);
    QVERIFY(!s.window->action(cmd::Undo)->isEnabled());

    QVERIFY(!OpenSampleFlow(s, dir).empty());
    QVERIFY(!s.window->action(cmd::Undo)->isEnabled());
    const FlowSnapshot loaded = Now(s);

    s.window->command(cmd::ResetData);
    QCOMPARE(int(s.model().table.count), 0);
    QCOMPARE(int(s.model().flowModified), 0);
    QCOMPARE(UndoText(s), QString("&Undo Reset Data\tCtrl+Z"));
    s.window->command(cmd::Undo);
    QVERIFY(SameFlow(Now(s), loaded));
    // The restored table is not in the untitled flow's file: closing must offer to save it.
    QCOMPARE(int(s.model().flowModified), 1);
}

void UndoHistoryTest::wheelNotchKeepsTheWorldPointUnderThePointer() {
    Shell s;
    (void)AppendSingularity(s.model().table, Vortex, 3.7, -2.2, 1.0);
    s.plot()->command(cmd::CreateRetainedPicture);
    const ViewBounds before = s.model().bounds;
    const QPoint p = s.pixelOf(3.7, -2.2);
    Wheel(s.plot(), p, 120);
    const QPoint after = s.pixelOf(3.7, -2.2);
    QVERIFY2(std::abs(after.x() - p.x()) <= 1 && std::abs(after.y() - p.y()) <= 1,
             qPrintable(QString("%1,%2 -> %3,%4").arg(p.x()).arg(p.y()).arg(after.x()).arg(after.y())));
    QVERIFY(Near(s.model().bounds.width(), before.width() / 1.25 * s.plot()->width() / s.view().width));
    QVERIFY(!s.plot()->retainedValid());
    QCOMPARE(UndoText(s), QString("&Undo Zoom In\tCtrl+Z"));
    // The transform is the one FitView gives for the bounds the Scale dialog would show.
    ViewTransform fitted;
    ViewBounds b = s.model().bounds;
    FitView(fitted, b, s.plot()->width(), s.plot()->height(), b.xmin, b.ymin, b.xmax, b.ymax);
    QCOMPARE(fitted.sx, s.view().sx);
    QCOMPARE(fitted.ox, s.view().ox);
    QCOMPARE(fitted.oy, s.view().oy);

    Wheel(s.plot(), p, -120);
    QCOMPARE(UndoText(s), QString("&Undo Zoom Out\tCtrl+Z"));
    const QPoint back = s.pixelOf(3.7, -2.2);
    QVERIFY(std::abs(back.x() - p.x()) <= 1 && std::abs(back.y() - p.y()) <= 1);
}

void UndoHistoryTest::tenNotchesInAndTenOutReturnTheBounds() {
    Shell s;
    const FlowSnapshot start = Now(s);
    const QPoint p(s.plot()->width() / 3, s.plot()->height() * 3 / 4);
    for (int i = 0; i < 10; ++i)
        Wheel(s.plot(), p, 120);
    QVERIFY(s.model().bounds.width() < start.bounds.width() / 9.0);
    for (int i = 0; i < 10; ++i)
        Wheel(s.plot(), p, -120);
    const ViewBounds& b = s.model().bounds;
    QVERIFY(Near(b.xmin, start.bounds.xmin));
    QVERIFY(Near(b.xmax, start.bounds.xmax));
    QVERIFY(Near(b.ymin, start.bounds.ymin));
    QVERIFY(Near(b.ymax, start.bounds.ymax));
    QCOMPARE(s.window->history().stack().count(), 20);
    // Taking the twenty steps back gives the start view bit for bit.
    for (int i = 0; i < 20; ++i)
        s.window->command(cmd::Undo);
    QVERIFY(SameFlow(Now(s), start));
}

void UndoHistoryTest::middleDragPansByThePixelsDragged() {
    Shell s;
    const ViewBounds before = s.model().bounds;
    const double sx = s.view().sx, sy = s.view().sy;
    const QPoint from(300, 200);
    const double wx = WindowToWorldX(s.view(), from.x()), wy = WindowToWorldY(s.view(), from.y());
    Pan(s.plot(), from, from + QPoint(100, 50));
    // Dragging right and down shows what lay to the left and above.
    QCOMPARE(s.model().bounds.xmin, before.xmin - 100 / sx);
    QCOMPARE(s.model().bounds.xmax, before.xmax - 100 / sx);
    QCOMPARE(s.model().bounds.ymin, before.ymin + 50 / sy);
    QCOMPARE(s.model().bounds.ymax, before.ymax + 50 / sy);
    const QPoint moved = s.pixelOf(wx, wy);
    QVERIFY(std::abs(moved.x() - 400) <= 1 && std::abs(moved.y() - 250) <= 1);
    QCOMPARE(UndoText(s), QString("&Undo Pan\tCtrl+Z"));
    QCOMPARE(s.window->history().stack().count(), 1);
    // Tool modes keep their buttons: a middle click inserts, moves and deletes nothing.
    QCOMPARE(int(s.model().table.count), 0);
    // While a singularity is dragged the view stays: the drag's outline is in the old view's pixels.
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    s.window->command(cmd::MoveMode);
    const QPoint at = s.pixelOf(1.0, 1.0);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(s.plot()->moveDrag().dragging);
    const ViewBounds held = s.model().bounds;
    Wheel(s.plot(), at, 120);
    QCOMPARE(s.model().bounds.xmin, held.xmin);
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(UndoText(s), QString("&Undo Move Source\tCtrl+Z"));
}

void UndoHistoryTest::zoomIsRefusedWhereTheViewWouldBreak() {
    Shell s;
    auto* status = &s.window->statusLine();
    // Zooming about a corner pushes the world origin's pixel outward until it no longer fits 16 bits.
    int accepted = 0;
    for (int i = 0; i < 100 && !status->text(0).contains("refused"); ++i) {
        const ViewBounds b = s.model().bounds;
        Wheel(s.plot(), QPoint(0, 0), 120);
        if (status->text(0).contains("refused")) {
            QCOMPARE(s.model().bounds.xmin, b.xmin);
            QCOMPARE(s.model().bounds.ymax, b.ymax);
        } else {
            ++accepted;
        }
    }
    QVERIFY(status->text(0).contains("pixel range"));
    QVERIFY(accepted > 5);
    QVERIFY(std::abs(s.view().ox) < 32767);
    QCOMPARE(s.window->history().stack().count(), accepted);

    // One huge turn out would make the scale zero; one in about the origin would make it infinite.
    const FlowSnapshot kept = Now(s);
    Wheel(s.plot(), s.pixelOf(0.0, 0.0), -120 * 4000);
    QVERIFY(status->text(0).contains("distinct"));
    QVERIFY(SameFlow(Now(s), kept));
    Wheel(s.plot(), s.pixelOf(0.0, 0.0), 120 * 4000);
    QVERIFY(SameFlow(Now(s), kept));
    QCOMPARE(s.window->history().stack().count(), accepted);
}

void UndoHistoryTest::homeReturnsToTheLoadedOrScaledBounds() {
    Shell s;
    QTemporaryDir dir;
    const ViewBounds file{-20.0, 20.0, -8.0, 8.0};
    QVERIFY(!OpenSampleFlow(s, dir, file).empty());
    const FlowSnapshot loaded = Now(s);
    Wheel(s.plot(), QPoint(100, 100), 240);
    Pan(s.plot(), QPoint(200, 200), QPoint(260, 170));
    QVERIFY(s.model().bounds.xmin != file.xmin);
    QTest::keyClick(s.plot(), Qt::Key_Home);
    QVERIFY(SameFlow(Now(s), loaded));
    QCOMPARE(UndoText(s), QString("&Undo Home View\tCtrl+Z"));
    // Home again changes nothing and records nothing.
    const int steps = s.window->history().stack().count();
    QTest::keyClick(s.plot(), Qt::Key_Home);
    QCOMPARE(s.window->history().stack().count(), steps);

    // In an edit box Home still moves the caret while the pointer is away from the plot.
    QLineEdit* box = s.window->editBox(cmd::SpeedBox);
    box->setFocus();
    box->setCursorPosition(box->text().size());
    Wheel(s.plot(), QPoint(100, 100), 120);
    const ViewBounds zoomed = s.model().bounds;
    s.plot()->setAttribute(Qt::WA_UnderMouse, false);
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(box->cursorPosition(), 0);
    QCOMPARE(s.model().bounds.xmin, zoomed.xmin);

    s.services.dialogs.scale = [&](QWidget*) {
        FitView(s.view(), s.model().bounds, s.plot()->width(), s.plot()->height(), -3.0, -2.0, 3.0, 2.0);
        return 1;
    };
    s.window->command(cmd::Scale);
    Wheel(s.plot(), QPoint(100, 100), 120);
    QTest::keyClick(s.plot(), Qt::Key_Home);
    QCOMPARE(s.model().bounds.xmin, -3.0);
    QCOMPARE(s.model().bounds.ymax, 2.0);
}

void UndoHistoryTest::undoKeysInABoxTakeBackItsTyping_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("speed") << int(cmd::SpeedBox) << "2.5";
    QTest::newRow("angle") << int(cmd::AngleBox) << "30";
    QTest::newRow("intensity") << int(cmd::IntensityBox) << "4";
}

void UndoHistoryTest::undoKeysInABoxTakeBackItsTyping() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    Shell s;
    s.window->activateWindow();
    QLineEdit* edit = s.window->editBox(box);
    edit->setFocus();
    const QString shown = edit->text();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // A flow step after the typing, made on the plot while the box keeps the focus.
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(5.0, 5.0));
    QCOMPARE(int(s.model().table.count), 1);
    QVERIFY(edit->hasFocus());

    // Typed since the box took the focus: the keys act on its text, and the insertion stays.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(int(s.model().table.count), 1);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(int(s.model().table.count), 1);
    if (box == cmd::SpeedBox) QCOMPARE(s.model().uniform.speed, typed.toDouble());

    // Once the focus has left and come back with nothing typed, Ctrl+Z takes back the flow's last step.
    s.window->editBox(box == cmd::SpeedBox ? cmd::AngleBox : cmd::SpeedBox)->setFocus();
    edit->setFocus();
    const int index = s.window->history().stack().index();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(s.window->history().stack().index(), index - 1);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(s.window->history().stack().index(), index);
}

void UndoHistoryTest::viewKeysWorkWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus"); // object name of the widget with the focus
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("notches"); // the zoom the key makes; 0 = back to the home bounds
    const int ctrl = Qt::ControlModifier;
    for (const QString focus : {"box1005", "box1004", "box1003", "plot"}) {
        const QByteArray f = focus.toLatin1();
        QTest::addRow("%s Ctrl++", f.data()) << focus << int(Qt::Key_Plus) << ctrl << 1;
        QTest::addRow("%s Ctrl+Shift+=", f.data())
            << focus << int(Qt::Key_Plus) << (ctrl | int(Qt::ShiftModifier)) << 1;
        QTest::addRow("%s Ctrl+=", f.data()) << focus << int(Qt::Key_Equal) << ctrl << 1;
        QTest::addRow("%s keypad Ctrl++", f.data())
            << focus << int(Qt::Key_Plus) << (ctrl | int(Qt::KeypadModifier)) << 1;
        QTest::addRow("%s Ctrl+-", f.data()) << focus << int(Qt::Key_Minus) << ctrl << -1;
        QTest::addRow("%s Ctrl+0", f.data()) << focus << int(Qt::Key_0) << ctrl << 0;
    }
}

void UndoHistoryTest::viewKeysWorkWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, notches);
    Shell s;
    const ViewBounds home = s.model().bounds;
    // Away from the home view first, so that Reset View has something to do.
    Pan(s.plot(), QPoint(200, 200), QPoint(260, 170));
    const FlowSnapshot before = Now(s);
    s.window->activateWindow();
    QWidget* target = s.window->findChild<QWidget*>(focus);
    QVERIFY(target);
    target->setFocus();
    auto* box = qobject_cast<QLineEdit*>(target);
    const QString boxText = box ? box->text() : QString();
    const QPoint centre(s.plot()->width() / 2, s.plot()->height() / 2);
    const double cx = WindowToWorldX(s.view(), centre.x()), cy = WindowToWorldY(s.view(), centre.y());
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (box) QCOMPARE(box->text(), boxText); // a command key, not text
    if (notches == 0) {
        QCOMPARE(s.model().bounds.xmin, home.xmin);
        QCOMPARE(s.model().bounds.ymax, home.ymax);
        QCOMPARE(UndoText(s), QString("&Undo Home View\tCtrl+Z"));
        return;
    }
    // The wheel's factor about the plot's centre: the world point there stays under it.
    const double factor = notches > 0 ? WheelZoomFactor : 1.0 / WheelZoomFactor;
    QVERIFY(std::fabs(s.view().sx / before.view.sx - factor) < 1e-3);
    const QPoint after = s.pixelOf(cx, cy);
    QVERIFY2((after - centre).manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(after.x()).arg(after.y())));
    QCOMPARE(UndoText(s), notches > 0 ? QString("&Undo Zoom In\tCtrl+Z") : QString("&Undo Zoom Out\tCtrl+Z"));
}

QTEST_MAIN(UndoHistoryTest)
#include "undo_history_test.moc"
