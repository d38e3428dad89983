// SPDX-License-Identifier: MIT
// The main window driven as a user drives it: menus, accelerators, the icon strip, the edit boxes and the
// file commands, checked against the model and what the window shows.

#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <cmath>

#include "app/color_scale_window.h"
#include "app/main_client.h"
#include "bench/bench_flows.h"
#include "gui/edit_box_number.h"
#include "gui/face_button.h"
#include "gui/shell_paths.h"
#include "model/workfile.h"
#include "palette/colour_scale.h"
#include "platform/options_file.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "shell_fixture.h"
#include "support/german_locale.h"
#include "undo/flow_history.h"

using namespace velkora;
using namespace velkora::test;

namespace {

// A command without an action counts as unchecked, so a misspelt or removed command shows up as a
// failed comparison and not as a null dereference.
bool Checked(const Shell& s, int command) {
    QAction* a = s.window->action(command);
    return a && a->isChecked();
}

// The result keeps the order in which the commands are passed, so an expected list must be written
// in that same order. The numbers become text because string lists print readably when a
// comparison fails.
QStringList CheckedCommands(const Shell& s, std::initializer_list<int> commands) {
    QStringList on;
    for (int c : commands)
        if (Checked(s, c)) on << QString::number(c);
    return on;
}

// The menu commands whose check marks the start state is judged by. They run in ascending order,
// so expected lists are ascending too: "301", "504", "513", "701", "801" at the start. 402 and 404
// stand among them because they are the items of tool modes 4 and 5.
const std::initializer_list<int> CheckableCommands = {301, 302, 303, 402, 404, 504, 513, 514, 515, 516,
                                                      517, 530, 701, 702, 703, 704, 705, 706, 801, 802};

} // namespace

// Drives real main windows through commands, actions, key presses and mouse clicks, then compares
// the model, the captions, the check marks and the drawn pixels. Most slots build their own Shell,
// whose message boxes and file choices are scripted: a test sets the answer or the next path
// first, runs the command, then reads what was recorded. A slot ending in _data fills the table
// for the slot of the same name, which runs once per row. Pictures and searches finish later than
// the command that starts them, so a test waits for them before it reads pixels.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void startsAsTheProgramStarts();
    void editBoxNumbers_data();
    void editBoxNumbers();
    void accelerators_data();
    void accelerators();
    void menuItemsReachTheirCommands();
    void iconStripCells_data();
    void iconStripCells();
    void firstChoiceReplacesAllCaptions();
    void editBoxesSetTheModelKeyByKey();
    void newKeepsUniformFlowAndView();
    void openAWrongFileRefreshes();
    void openReadsAFileAndShowsItsUniformFlow();
    void closingWithAModifiedFlowOffersToSave();
    void resizingMovesWindowsButKeepsTheScales();
    void nonFiniteNumbersAreRefused_data();
    void nonFiniteNumbersAreRefused();
    void focusDoesNotRoundALoadedValue();
    void openAsksTheSaveQuestionFirst();
    void overlongPathsFromTheFileDialogsAreRefused();
    void tabCyclesAmongTheThreeBoxes();
    void altCombinationsNeverTypeIntoABox_data();
    void altCombinationsNeverTypeIntoABox();
    void restoringTheMaximizedWindowGivesTheDefaultSize();
    void startViewFitsThePlotOnceMaximized_data();
    void startViewFitsThePlotOnceMaximized();
    void colourScaleLabelsUseTheStripFont();
    void fileDialogsShowTheSizeAndDateColumns();
    void stagnationPointsAreMarkedAndRemembered();
    void stagnationSearchLeavesTheWindowFree();
    void optionsKeptInTheSettingsFileByEarlierVersionsAreTakenOver();
    void exportPictureWritesPngOrSvg();
    void numbersKeepTheirPointUnderACommaLocale();
    void saveDialogsOpenBesideTheCurrentFileWhereTheUserCanWrite();
    void savingAFileThatCannotBeWrittenInPlaceAsksForAName();
    void svgExportCarriesTheStagnationMarks();
    void viewItemsEndTheOptionsMenu();
};

void MainWindowTest::startsAsTheProgramStarts() {
    Shell s;
    QCOMPARE(s.window->windowTitle(), QString("Velkora - [untitled]"));
    QCOMPARE(s.window->editBox(1003)->text(), QString("-1.00"));
    QCOMPARE(s.window->editBox(1004)->text(), QString("0.00"));
    QCOMPARE(s.window->editBox(1005)->text(), QString("0.00"));
    QCOMPARE(s.window->kindCaption()->text(), QString("Source/Sink..."));
    QCOMPARE(s.window->flowCaption()->text(), QString("Trajectory.."));
    QCOMPARE(s.window->modeCaption()->text(), QString("Insert..."));
    // One mark per group of choices: the kind of singularity, the tool mode, the flow-line picture
    // and the contour shape, and besides them the axis toggle, which is on at the start.
    QCOMPARE(CheckedCommands(s, CheckableCommands), QStringList({"301", "504", "513", "701", "801"}));
    for (int grayed : {201, 203, 902})
        QVERIFY(!s.window->action(grayed)->isEnabled());
    QVERIFY(s.window->action(202)->isEnabled());
    QCOMPARE(s.window->action(101)->text(), QString("&New\tAlt+N"));
    // The Help popup sits at the right end of the bar, the others in order on the left.
    QStringList titles;
    for (QAction* a : s.window->menuBar()->actions())
        titles << a->text();
    // Help is missing from this list because it lives in a second menu bar set as the corner
    // widget of the first, which is where the next check looks for it.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Singularity", "F&low-Lines", "&Run", "&Options",
                                  "&Circulation"}));
    auto* helpBar = qobject_cast<QMenuBar*>(s.window->menuBar()->cornerWidget(Qt::TopRightCorner));
    QVERIFY(helpBar);
    QCOMPARE(helpBar->actions().first()->text(), QString("&Help"));
    QCOMPARE(s.window->statusLine().text(2).toStdString(), std::string(LoadString(StringId::ProductNotice)));
    // The boxes of the top strip and the windows sit where the layout puts them.
    QCOMPARE(s.window->editBox(1004)->geometry(), QRect(102, 2, 35, 18));
    // The buttons are 24 pixels wide at a pitch of 28, so this one, four places along from x = 2,
    // begins at x = 114.
    QCOMPARE(s.window->button(605)->geometry(), QRect(2 + 28 * 4, 24, 24, 24));
    const QSize client = s.window->client()->size();
    // The top strip takes 54 pixels, the colour scale 40 at the right, and 20 remain below the
    // plot for the status line; hence 54 + 20 = 74 off the height. The resize test expects the
    // same figures, so a change of layout has to be made in both.
    QCOMPARE(s.plot()->geometry(), QRect(0, 54, client.width() - 40, client.height() - 74));
    QCOMPARE(s.window->positionReadout()->geometry(), QRect(5, client.height() - 17, 112, 14));
    QVERIFY(s.window->editBox(1003)->hasFocus());
}

// The rows pin down one reading rule: skip blanks, take a sign and the longest prefix that forms a
// number, and give 0 when there is none. An exponent without digits is dropped, and text after the
// ninth character is not read.
void MainWindowTest::editBoxNumbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("start text") << "-1.00" << -1.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("number then letters") << "12abc" << 12.0;
    QTest::newRow("blanks and sign") << "  +2.5x" << 2.5;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("exponent without digits") << "1.5e" << 1.5;
    QTest::newRow("exponent sign without digits") << "2E+" << 2.0;
    QTest::newRow("only nine characters") << "123456789012" << 123456789.0;
    // The text has ten characters. The first nine are "1.00000e1", which reads as 10 and not as
    // 1e12.
    QTest::newRow("ninth character cuts the exponent") << "1.00000e12" << 10.0;
    QTest::newRow("comma is no decimal point") << "1,5" << 1.0;
}

void MainWindowTest::editBoxNumbers() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(EditBoxNumber(text.toStdString()), value);
}

// The effect column is a small language of its own: a word, then an argument, such as "mode 2" or
// "dialog palette". accelerators() splits it and picks its checks by the word; a word it does not
// know is treated like "nothing", so a new kind of effect needs its own branch there.
void MainWindowTest::accelerators_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+C selects the move mode") << int(Qt::Key_C) << alt << "mode 2";
    QTest::newRow("Alt+M selects the insert mode") << int(Qt::Key_M) << alt << "mode 1";
    QTest::newRow("Alt+P particle emission") << int(Qt::Key_P) << alt << "mode 4";
    // The Singularity menu has S as its mnemonic, so this key has two claimants. The row fixes
    // that the accelerator wins.
    QTest::newRow("Alt+S flow squares, not the Singularity menu") << int(Qt::Key_S) << alt << "mode 5";
    QTest::newRow("Alt+3 PSI map") << int(Qt::Key_3) << alt << "lines 3";
    QTest::newRow("Alt+6 speed vectors") << int(Qt::Key_6) << alt << "lines 6";
    QTest::newRow("Alt+F6 vortex") << int(Qt::Key_F6) << alt << "kind 302";
    QTest::newRow("Alt+F7 dipole") << int(Qt::Key_F7) << alt << "kind 303";
    QTest::newRow("Alt+F2 opens the palette editor") << int(Qt::Key_F2) << alt << "dialog palette";
    QTest::newRow("Alt+F10 opens the list") << int(Qt::Key_F10) << alt << "dialog list";
    QTest::newRow("Alt+F3 focuses the intensity box") << int(Qt::Key_F3) << alt << "focus 1003";
    QTest::newRow("Alt+F4 focuses the angle box") << int(Qt::Key_F4) << alt << "focus 1004";
    QTest::newRow("Alt+I focuses the speed box") << int(Qt::Key_I) << alt << "focus 1005";
    QTest::newRow("F9 on an empty flow") << int(Qt::Key_F9) << 0 << "message 71";
    QTest::newRow("F1 opens the guide") << int(Qt::Key_F1) << 0 << "help";
    QTest::newRow("Ctrl+Delete reaches the grayed Cut")
        << int(Qt::Key_Delete) << int(Qt::ControlModifier) << "nothing";
    QTest::newRow("Alt+F8 is bound to nothing") << int(Qt::Key_F8) << alt << "nothing";
}

void MainWindowTest::accelerators() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    Shell s;
    s.window->activateWindow();
    // The key goes to an edit box, as it would while the user is typing, so an accelerator has to
    // get past the box that holds the focus.
    QWidget* focus = s.window->editBox(1005);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QString what = effect.section(' ', 0, 0);
    // The argument is read as a number for every row. For "dialog palette" or plain "help" the
    // conversion gives 0, which does no harm because those branches do not use n.
    const int n = effect.section(' ', 1, 1).toInt();
    if (what == "mode") {
        QCOMPARE(int(s.window->shell().tools.toolMode), n);
    } else if (what == "lines") {
        QCOMPARE(int(s.window->shell().tools.flowLineKind), n);
        QVERIFY(Checked(s, 700 + n));
    } else if (what == "kind") {
        QCOMPARE(int(s.model().currentKind), n);
        QVERIFY(Checked(s, n));
    } else if (what == "dialog") {
        QCOMPARE(s.dialogRuns[effect.section(' ', 1, 1).toStdString()], 1);
    } else if (what == "focus") {
        QVERIFY(s.window->editBox(n)->hasFocus());
        // A focus accelerator must also select the whole text, so that the next digit typed
        // replaces the old number.
        QCOMPARE(s.window->editBox(n)->selectedText(), s.window->editBox(n)->text());
    } else if (what == "message") {
        QCOMPARE(s.messages.boxes.size(), std::size_t(1));
        QCOMPARE(s.lastBoxText(), std::string(LoadString(n)));
        QCOMPARE(s.messages.boxes.back().caption, std::string("Velkora"));
        QVERIFY(s.messages.boxes.back().icon == MessageIcon::Information);
        QCOMPARE(CountInk(s.plot()->visibleImage()) > 0, true); // the axes, nothing more
        // Running an empty flow ends in the message, and the counter of drawn pictures must stay
        // at zero.
        QCOMPARE(s.plot()->goCount(), 0L);
    } else if (what == "help") {
        QCOMPARE(s.opened.size(), std::size_t(1));
        QVERIFY(s.opened[0].toLocalFile().endsWith("HELP/velkora.html"));
    } else {
        // For keys that must do nothing, the whole start state is checked again: the mode, all
        // check marks, no message and no dialog.
        QCOMPARE(int(s.window->shell().tools.toolMode), 1);
        QCOMPARE(CheckedCommands(s, CheckableCommands), QStringList({"301", "504", "513", "701", "801"}));
        QVERIFY(s.messages.boxes.empty());
        QVERIFY(s.dialogRuns.empty());
    }
}

void MainWindowTest::menuItemsReachTheirCommands() {
    Shell s;
    s.window->action(515)->trigger();
    QCOMPARE(int(s.window->shell().tools.toolMode), 3);
    QCOMPARE(s.window->modeCaption()->text(), QString("Cut Singulatity..."));
    // The seven mode items belong together though their numbers are scattered. Choosing one has to
    // clear the mark of the one before, so exactly one remains.
    QCOMPARE(CheckedCommands(s, {402, 404, 513, 514, 515, 516, 517}), QStringList({"515"}));
    // The pressed flags of the modes are indexed by mode minus one: mode 3 presses flag 2, and
    // flag 0 of the start mode must have been released.
    QCOMPARE(int(s.window->shell().tools.iconPressed[2]), 1);
    QCOMPARE(int(s.window->shell().tools.iconPressed[0]), 0);

    s.window->action(517)->trigger();
    QCOMPARE(s.window->modeCaption()->text(), QString("Graph Mode..."));
    QCOMPARE(CheckedCommands(s, {402, 404, 513, 514, 515, 516, 517}), QStringList({"517"}));

    s.window->action(802)->trigger();
    QCOMPARE(int(s.window->shell().contourShape), 2);
    QCOMPARE(CheckedCommands(s, {801, 802}), QStringList({"802"}));
    s.window->action(801)->trigger();
    QCOMPARE(CheckedCommands(s, {801, 802}), QStringList({"801"}));

    // The axis toggle: twice returns to the start state, the check mark following the flag.
    s.window->action(504)->trigger();
    QCOMPARE(int(s.model().axisOn), 0);
    QVERIFY(!Checked(s, 504));
    s.window->action(504)->trigger();
    QCOMPARE(int(s.model().axisOn), 1);
    QVERIFY(Checked(s, 504));

    s.window->action(501)->trigger();
    // The fixture counts dialog runs by name, so a 1 here means that the command reached its
    // dialog exactly once.
    QCOMPARE(s.dialogRuns["scale"], 1);
    s.window->action(999)->trigger();
    QCOMPARE(s.dialogRuns["about"], 1);

    // Buttons are commands too: 606 refreshes, 604 opens the palette editor.
    QTest::mouseClick(s.window->button(604), Qt::LeftButton);
    QCOMPARE(s.dialogRuns["palette"], 1);
}

// Each row gives the full state after one click, so the columns a cell does not touch repeat the
// start values 1, 1 and 301. The edge rows fix the hit area: x = 532 belongs to cell 2 and x = 531
// still to cell 1, while y = 21 and y = 46 both miss and y = 22 and y = 45 both hit.
void MainWindowTest::iconStripCells_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cell 11, small psi") << QPoint(375, 30) << 1 << 4 << 301 << "Stream Lines...";
    QTest::newRow("x = 532 is cell 2") << QPoint(532, 30) << 2 << 1 << 301 << "Move Singulatity...";
    QTest::newRow("x = 531 is still cell 1") << QPoint(531, 30) << 1 << 1 << 301 << "Insert Singulatity...";
    QTest::newRow("cell 5, square") << QPoint(454, 45) << 5 << 1 << 301 << "Square Emission...";
    QTest::newRow("cell 15, vortex") << QPoint(240, 22) << 1 << 1 << 302 << "Vortex...";
    QTest::newRow("cell 9, Phi") << QPoint(320, 30) << 1 << 2 << 301 << "Equipotential Lines...";
    QTest::newRow("cell 10, Psi") << QPoint(350, 30) << 1 << 3 << 301 << "Stream Lines Psi constant...";
    QTest::newRow("y = 46 hits no cell") << QPoint(532, 46) << 1 << 1 << 301 << "";
    QTest::newRow("y = 21 hits no cell") << QPoint(532, 21) << 1 << 1 << 301 << "";
}

void MainWindowTest::iconStripCells() {
    QFETCH(QPoint, point);
    QFETCH(int, mode);
    QFETCH(int, lines);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    Shell s;
    QTest::mouseClick(s.window->client(), Qt::LeftButton, Qt::NoModifier, point);
    const ToolState& t = s.window->shell().tools;
    QCOMPARE(int(t.toolMode), mode);
    QCOMPARE(int(t.flowLineKind), lines);
    QCOMPARE(int(s.model().currentKind), kind);
    if (caption.isEmpty()) {
        // Nothing chosen: the start captions stay.
        QCOMPARE(s.window->modeCaption()->text(), QString("Insert..."));
        return;
    }
    // A click changes one of the three captions depending on its group, so the expected text is
    // looked for among all of them.
    const QStringList captions = {s.window->modeCaption()->text(), s.window->flowCaption()->text(),
                                  s.window->kindCaption()->text()};
    QVERIFY2(captions.contains(caption), qPrintable(captions.join(" | ")));
    // Pressed cells, check marks and values agree.
    int pressed = 0;
    for (auto f : t.iconPressed)
        pressed += f;
    // One cell is down in each of the three groups, modes, pictures and kinds, whichever was
    // clicked. A fourth would mean that the previous choice was not released.
    QCOMPARE(pressed, 3);
    QCOMPARE(int(t.iconPressed[static_cast<std::size_t>(mode - 1)]), 1);
    // The flags lie in one array: modes from 0, pictures from 7, kinds from 13. Picture 4 is
    // therefore flag 10, which is cell 11 counted from one, and kind 302 is flag 14, cell 15.
    QCOMPARE(int(t.iconPressed[static_cast<std::size_t>(6 + lines)]), 1);
    QCOMPARE(int(t.iconPressed[static_cast<std::size_t>(13 + kind - 301)]), 1);
    QVERIFY(Checked(s, 700 + lines));
    QVERIFY(Checked(s, kind));
    QCOMPARE(CheckedCommands(s, {301, 302, 303}), QStringList({QString::number(kind)}));
    // Translates a mode into its menu command, as the two are not numbered alike: mode 4 is 402
    // and mode 5 is 404, while mode 6 goes on with 516.
    const int modeItem[] = {513, 514, 515, 402, 404, 516, 517};
    QCOMPARE(CheckedCommands(s, {402, 404, 513, 514, 515, 516, 517}),
             QStringList({QString::number(modeItem[mode - 1])}));
}

void MainWindowTest::firstChoiceReplacesAllCaptions() {
    Shell s;
    s.window->command(706);
    QCOMPARE(s.window->flowCaption()->text(), QString("Speed Vectors..."));
    // Only a flow-line picture was chosen, yet the mode caption has changed too, from the start
    // text "Insert..." to the full one. The first choice of any group brings all three captions up
    // to date.
    QCOMPARE(s.window->modeCaption()->text(), QString("Insert Singulatity..."));
    QCOMPARE(s.window->kindCaption()->text(), QString("Source/Sink..."));
    QCOMPARE(CheckedCommands(s, {701, 702, 703, 704, 705, 706}), QStringList({"706"}));
}

void MainWindowTest::editBoxesSetTheModelKeyByKey() {
    Shell s;
    QLineEdit* angle = s.window->editBox(1004);
    angle->setFocus();
    angle->selectAll();
    QTest::keyClick(angle, Qt::Key_4);
    // The model must follow after every key and not only when the box is left: "4" already counts
    // as 4 degrees, and the second key makes it 45. The box shows degrees while the model holds
    // radians.
    QCOMPARE(s.model().uniform.angle, DegreesToRadians(4.0));
    QTest::keyClick(angle, Qt::Key_5);
    QCOMPARE(s.model().uniform.angle, M_PI / 4);
    angle->selectAll();
    QTest::keyClicks(angle, "abc");
    QCOMPARE(s.model().uniform.angle, 0.0);

    QLineEdit* intensity = s.window->editBox(1003);
    intensity->setFocus();
    intensity->selectAll();
    QTest::keyClick(intensity, Qt::Key_Minus);
    // A lone minus is a step on the way to a negative number. It reads as 0 for the moment, and
    // the text becomes -2.5 once the digits follow.
    QCOMPARE(s.model().currentIntensity, 0.0);
    QTest::keyClicks(intensity, "2.5");
    QCOMPARE(s.model().currentIntensity, -2.5);

    QLineEdit* speed = s.window->editBox(1005);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, "-1");
    QCOMPARE(s.model().uniform.speed, -1.0);
    // Nothing is redrawn when a box changes.
    QCOMPARE(s.plot()->goCount(), 0L);
}

void MainWindowTest::newKeepsUniformFlowAndView() {
    Shell s;
    // Values other than those of a fresh flow, so that keeping them can be told from resetting
    // them.
    s.model().uniform = {2.0, 0.5};
    (void)AppendSingularity(s.model().table, Vortex, 1.0, 2.0, 3.0);
    s.model().flowModified = 1;
    const ViewTransform before = s.view();
    // The flow counts as modified, so New asks first. Answering No discards the flow without
    // saving it and lets the command go on.
    s.messages.answer = MessageResult::No;
    s.window->command(101);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.lastBoxText(), std::string("\"untitled\" has been changed. Save file before closing ?"));
    QCOMPARE(int(s.model().table.count), 0);
    QCOMPARE(s.model().uniform.speed, 2.0);
    QCOMPARE(s.model().uniform.angle, 0.5);
    QCOMPARE(s.view().sx, before.sx);
    QCOMPARE(s.view().ox, before.ox);
    QCOMPARE(int(s.model().flowModified), 0);
    QCOMPARE(s.window->windowTitle(), QString("Velkora - [untitled]"));
    // The picture on the screen belonged to the flow just discarded, so it must no longer be kept
    // for repainting.
    QVERIFY(!s.plot()->retainedValid());
}

void MainWindowTest::openAWrongFileRefreshes() {
    Shell s;
    QTemporaryDir dir;
    const QString path = dir.filePath("not-a-flow.xyb");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two hundred equal bytes form no workfile, so the load has to fail on the content, as the
    // file itself exists and can be read.
    f.write(QByteArray(200, 'x'));
    f.close();
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    s.window->command(401);
    QVERIFY(s.finishPicture());
    QVERIFY(s.plot()->retainedValid());

    // Cancelled: nothing changes, not even the picture.
    s.window->command(102);
    // No path was scripted for the chooser, which stands for a cancelled dialog. The title
    // recorded below shows that the dialog was asked for all the same.
    QVERIFY(s.plot()->retainedValid());
    QCOMPARE(s.files.titles, QStringList({"Open File..."}));

    s.files.next = path.toStdString();
    s.window->command(102);
    QCOMPARE(s.lastBoxText(), std::string("Unknown File Type ..."));
    // The load that failed must leave the old flow and the title untouched. Only the kept picture
    // is dropped, which is the difference from cancelling.
    QCOMPARE(int(s.model().table.count), 1);
    QCOMPARE(s.window->windowTitle(), QString("Velkora - [untitled]"));
    QVERIFY(!s.plot()->retainedValid());
}

void MainWindowTest::openReadsAFileAndShowsItsUniformFlow() {
    Shell s;
    QTemporaryDir dir;
    const std::string path = dir.filePath("flow.xyb").toStdString();
    FlowModel saved;
    // A right angle in radians has no short decimal form, so a value that went through the box
    // text "90.00" and back could be told apart if the round trip lost digits.
    saved.uniform = {1.5, M_PI / 2};
    (void)AppendSingularity(saved.table, Dipole, 2.0, 0.0, 4.0);
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(path, saved, quiet)), 1);
    s.model().flowModified = 1;
    // The model is marked as modified above, so opening asks the save question. No lets the file
    // replace the flow.
    s.messages.answer = MessageResult::No;
    s.files.next = path;
    s.window->command(601);
    QCOMPARE(int(s.model().table.count), 1);
    QCOMPARE(s.window->editBox(1004)->text(), QString("90.00"));
    QCOMPARE(s.window->editBox(1005)->text(), QString("1.50"));
    // Showing the loaded angle does not round it.
    QCOMPARE(s.model().uniform.angle, M_PI / 2);
    QCOMPARE(s.window->windowTitle(), QString::fromStdString("Velkora - [" + path + "]"));
    QCOMPARE(int(s.model().flowModified), 0);
}

void MainWindowTest::closingWithAModifiedFlowOffersToSave() {
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    s.model().flowModified = 1;
    // Both questions get No. To the first it means not saving, to the second not quitting, so the
    // window must still be visible afterwards although the flow was given up for saving.
    s.messages.answer = MessageResult::No;
    s.window->close();
    QVERIFY(s.window->isVisible());
    QCOMPARE(s.messages.boxes.size(), std::size_t(2));
    QCOMPARE(s.messages.boxes[0].text,
             std::string("\"untitled\" has been changed. Save file before closing ?"));
    QCOMPARE(s.messages.boxes[1].text, std::string("Are you sure you want to Quit ?"));
    QVERIFY(s.messages.boxes[1].buttons == MessageButtons::YesNo);

    // A file that cannot be written where it is asks for a name; cancelled, the flow stays modified.
    s.model().currentFileName = "/nonexistent-folder/flow.xyb";
    s.messages.boxes.clear();
    s.window->command(103);
    QCOMPARE(s.files.titles.last(), QString("Save File As ..."));
    QVERIFY(s.messages.boxes.empty());
    // Cancelling the name dialog is no error, so no message appears. The modified mark has to
    // survive, or the next close would drop the changes without a question.
    QCOMPARE(int(s.model().flowModified), 1);
    // A save that fails says so and leaves the flow modified.
    s.files.next = "/nonexistent-folder/flow.xyb";
    s.window->command(103);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QVERIFY(s.messages.boxes[0].icon == MessageIcon::Stop);
    QCOMPARE(int(s.model().flowModified), 1);
    // Back to the untitled name, so that the last part exercises a flow that has never been given
    // a file.
    s.model().currentFileName = "untitled";

    // Yes to both: the untitled flow asks for a name, is saved, and the window closes.
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.xyb");
    s.files.next = path.toStdString();
    // The same answer serves both boxes: Yes to saving, which leads on to the name dialog, and Yes
    // to quitting.
    s.messages.answer = MessageResult::Yes;
    s.messages.boxes.clear();
    QTest::keyClick(s.window->editBox(1003), Qt::Key_Q, Qt::AltModifier);
    QVERIFY(!s.window->isVisible());
    QCOMPARE(s.files.titles.last(), QString("Save File As ..."));
    // The flow must be on the disk by the time the window is gone, as this was the last chance to
    // save it.
    QVERIFY(QFile::exists(path));
    QCOMPARE(int(s.model().flowModified), 0);
}

void MainWindowTest::resizingMovesWindowsButKeepsTheScales() {
    Shell s;
    const ViewTransform before = s.view();
    s.window->resize(1200, 800);
    // The new size reaches the child windows through the event loop, so the test waits for the
    // client area to match before it reads any geometry.
    QTRY_COMPARE(s.window->client()->width(), s.window->width());
    const QSize client = s.window->client()->size();
    QCOMPARE(s.plot()->geometry(), QRect(0, 54, client.width() - 40, client.height() - 74));
    QCOMPARE(s.window->colourScaleWindow()->geometry(),
             QRect(client.width() - 40, 54, 40, client.height() - 74));
    // A resize shows more or less of the plane at the same scale and origin. Fitting again would
    // move a view that the user has set.
    QCOMPARE(s.view().sx, before.sx);
    QCOMPARE(s.view().sy, before.sy);
    QCOMPARE(s.view().ox, before.ox);
    QCOMPARE(s.view().oy, before.oy);
    // The images follow the window's size.
    s.plot()->flushRepaint();
    QCOMPARE(s.plot()->visibleImage().size(), s.plot()->size());
}

// In each row the kept text is the typed text without its last character: 1e99 is finite, while
// 1e999 lies beyond the largest double, about 1.8e308.
void MainWindowTest::nonFiniteNumbersAreRefused_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("speed 1e999") << 1005 << "1e999"
                                 << "1e99";
    QTest::newRow("speed -1e999") << 1005 << "-1e999"
                                  << "-1e99";
    QTest::newRow("intensity 1e999") << 1003 << "1e999"
                                     << "1e99";
    QTest::newRow("angle 9e999") << 1004 << "9e999"
                                 << "9e99";
}

void MainWindowTest::nonFiniteNumbersAreRefused() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    Shell s;
    QLineEdit* edit = s.window->editBox(box);
    edit->setFocus();
    edit->selectAll();
    // Typed key by key: the last key makes the number overflow to infinity.
    QTest::keyClicks(edit, typed);
    const double value = EditBoxNumber(kept.toStdString());
    // The expected value goes through the same reader, and for the angle box also through the
    // conversion to radians that the model uses.
    const double expected = box == 1004 ? DegreesToRadians(value) : value;
    const double actual = box == 1003   ? s.model().currentIntensity
                          : box == 1004 ? s.model().uniform.angle
                                        : s.model().uniform.speed;
    // An infinite speed or angle would spread into everything computed from it, so this is checked
    // on its own before the value is compared.
    QVERIFY(std::isfinite(actual));
    QCOMPARE(actual, expected);
    QCOMPARE(edit->text(), kept);
    // Losing the focus does not bring the refused text back.
    s.window->editBox(box == 1003 ? 1004 : 1003)->setFocus();
    QCOMPARE(edit->text(), kept);
}

void MainWindowTest::focusDoesNotRoundALoadedValue() {
    Shell s;
    QTemporaryDir dir;
    const std::string path = dir.filePath("flow.xyb").toStdString();
    FlowModel saved;
    // Both values have more digits than the boxes show: 1.234 appears as "1.23", and 0.2154
    // radians are 12.3415 degrees, shown as "12.34". Reading the boxes back would give 1.23 and
    // about 0.21537.
    saved.uniform = {1.234, 0.2154};
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(path, saved, quiet)), 1);
    s.window->activateWindow();
    s.window->openWorkfile(path);
    QCOMPARE(s.window->editBox(1005)->text(), QString("1.23"));
    QCOMPARE(s.window->editBox(1004)->text(), QString("12.34"));
    // Visiting every box with the focus and leaving again changes nothing.
    for (int box : {1005, 1004, 1003, 1005})
        s.window->editBox(box)->setFocus();
    QTest::keyClick(s.window->editBox(1005), Qt::Key_Tab);
    // Moving the focus is not an edit, so the model must still hold the digits that the boxes do
    // not show.
    QCOMPARE(s.model().uniform.speed, 1.234);
    QCOMPARE(s.model().uniform.angle, 0.2154);
    QCOMPARE(s.model().currentIntensity, -1.0);
    // A change by the user is still read at once.
    QTest::keyClick(s.window->editBox(1005), Qt::Key_End);
    QTest::keyClick(s.window->editBox(1005), Qt::Key_5);
    // With an edit the text on the screen counts: "1.23" with a 5 added is 1.235. The hidden digit
    // of 1.234 is gone, as the user now sees the full value.
    QCOMPARE(s.model().uniform.speed, 1.235);
}

void MainWindowTest::openAsksTheSaveQuestionFirst() {
    Shell s;
    QTemporaryDir dir;
    const std::string path = dir.filePath("other.xyb").toStdString();
    FlowModel other;
    other.uniform = {3.0, 0.0};
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(path, other, quiet)), 1);
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    s.model().flowModified = 1;
    s.window->command(401);
    QVERIFY(s.finishPicture());

    // Cancel: no dialog, no load, the picture stays.
    s.files.next = path;
    s.messages.answer = MessageResult::Cancel;
    s.window->command(102);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.lastBoxText(), std::string("\"untitled\" has been changed. Save file before closing ?"));
    QVERIFY(s.messages.boxes[0].buttons == MessageButtons::YesNoCancel);
    // No title was recorded, so the question came before the file dialog. Asked the other way
    // round, a user could pick a file and only then be told about unsaved changes.
    QVERIFY(s.files.titles.isEmpty());
    QCOMPARE(int(s.model().table.count), 1);
    QCOMPARE(int(s.model().flowModified), 1);
    QVERIFY(s.plot()->retainedValid());
    QCOMPARE(s.window->windowTitle(), QString("Velkora - [untitled]"));

    // New and Reset Data treat Cancel alike.
    s.window->command(405);
    // The answer is still Cancel from above, and the singularity must remain.
    QCOMPARE(int(s.model().table.count), 1);

    // No: the dialog comes and the other file replaces the flow.
    s.messages.answer = MessageResult::No;
    s.messages.boxes.clear();
    s.window->command(601);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.files.titles, QStringList({"Open File..."}));
    // The other file holds no singularities, so a count of zero together with its speed of 3 shows
    // that the flow was replaced and not merged.
    QCOMPARE(int(s.model().table.count), 0);
    QCOMPARE(s.model().uniform.speed, 3.0);

    // An unmodified flow is replaced without a question.
    s.messages.boxes.clear();
    s.files.next = path;
    s.window->command(102);
    QVERIFY(s.messages.boxes.empty());
    // The second title comes from this last command: the dialog opened straight away, with no
    // message box before it.
    QCOMPARE(s.files.titles.size(), 2);
}

void MainWindowTest::overlongPathsFromTheFileDialogsAreRefused() {
    Shell s;
    QTemporaryDir dir;
    // A real, writable path of 256 characters: only the limit refuses it.
    const QString base = dir.path() + "/";
    // The name is padded so that the directory, the name and the four characters of ".xyb" make
    // exactly 256. A directory part of 20 characters, for example, gets 232 letters.
    const QString name = QString(256 - base.size() - 4, 'a') + ".xyb";
    const std::string path = (base + name).toStdString();
    QCOMPARE(path.size(), std::size_t(256));
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    // Save As and Open share the limit. In both cases the message must name the 255 characters and
    // not complain about writing or about a missing file, and the flow and its title stay as they
    // were.
    for (int command : {104, 102}) {
        s.messages.boxes.clear();
        s.files.next = path;
        s.window->command(command);
        QCOMPARE(s.messages.boxes.size(), std::size_t(1));
        QVERIFY2(s.lastBoxText().find("255 characters") != std::string::npos, s.lastBoxText().c_str());
        QVERIFY(s.messages.boxes[0].icon == MessageIcon::Stop);
        QVERIFY(!QFile::exists(QString::fromStdString(path)));
        QCOMPARE(s.window->windowTitle(), QString("Velkora - [untitled]"));
        QCOMPARE(int(s.model().table.count), 1);
    }
    // 255 characters are taken.
    const std::string fits = path.substr(0, path.size() - 5) + ".xyb";
    // Cutting five characters and adding ".xyb" again leaves 251 + 4 = 255, the longest path that
    // is accepted. The check that the file exists shows that it was really written under that
    // name.
    s.messages.boxes.clear();
    s.files.next = fits;
    s.window->command(104);
    QVERIFY(s.messages.boxes.empty());
    QVERIFY(QFile::exists(QString::fromStdString(fits)));
}

void MainWindowTest::tabCyclesAmongTheThreeBoxes() {
    Shell s;
    s.window->activateWindow();
    s.window->editBox(1003)->setFocus();
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        // The key goes to whichever widget has the focus at that moment, as from a keyboard. Two
        // full rounds show that the cycle closes on the three boxes and does not leak to the
        // buttons or the plot.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"box1004", "box1005", "box1003", "box1004", "box1005", "box1003"}));
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        // Qt delivers Shift+Tab as its own key, Backtab, with the Shift modifier set.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, QStringList({"box1005", "box1004", "box1003"}));
    // Space after Tab types into a box; no command button runs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // A button holding the focus would be pressed by the space key and would show up here as a
    // dialog.
    QVERIFY(s.dialogRuns.empty());
    QVERIFY(s.files.titles.isEmpty());
}

void MainWindowTest::altCombinationsNeverTypeIntoABox_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Alt+X") << int(Qt::Key_X);
    QTest::newRow("Alt+J") << int(Qt::Key_J);
    QTest::newRow("Alt+K") << int(Qt::Key_K);
}

void MainWindowTest::altCombinationsNeverTypeIntoABox() {
    QFETCH(int, key);
    Shell s;
    s.window->activateWindow();
    QLineEdit* speed = s.window->editBox(1005);
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, "2.5");
    // The whole number selected, as Alt+I leaves it: the letter must not replace it.
    speed->selectAll();
    QTest::keyClick(speed, Qt::Key(key), Qt::AltModifier);
    // Had the letter gone into the box, it would have replaced the selected number, and the model
    // would have followed to 0 with that same key.
    QCOMPARE(speed->text(), QString("2.5"));
    QCOMPARE(s.model().uniform.speed, 2.5);
    QVERIFY(s.messages.boxes.empty());
}

void MainWindowTest::restoringTheMaximizedWindowGivesTheDefaultSize() {
    RecordingMessages messages;
    ShellServices services;
    services.messages = &messages;
    // Built without the Shell, so the test itself decides when and how the window is first shown.
    // Recorded messages keep a box from stopping the run.
    MainWindow window(services);
    window.showMaximizedFromDefaultSize();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    QTRY_VERIFY(window.isMaximized());
    // The maximized state may be reported before the new size has arrived, so the size is awaited
    // separately.
    QTRY_COMPARE(window.frameGeometry().size(), available.size());
    const QRect normal = MainWindow::DefaultGeometry(available);
    // The default must be smaller than the screen in both directions, otherwise restoring the
    // window would not be visible, and it must lie wholly on the screen.
    QVERIFY(normal.width() < available.width() && normal.height() < available.height());
    QVERIFY(available.contains(normal));
    window.showNormal();
    // The default geometry is compared with the area inside the frame, whereas the maximized size
    // above is measured with the frame included.
    QTRY_COMPARE(window.geometry(), normal);
}

void MainWindowTest::startViewFitsThePlotOnceMaximized_data() {
    QTest::addColumn<bool>("workfile");        // a workfile named on the command line, opened after the fit
    QTest::addColumn<QList<double>>("bounds"); // xmin, ymin, xmax, ymax fitted in the end
    QTest::newRow("untitled") << false << QList<double>{-15.0, -10.0, 15.0, 10.0};
    QTest::newRow("workfile") << true << QList<double>{-20.0, -8.0, 20.0, 8.0};
}

void MainWindowTest::startViewFitsThePlotOnceMaximized() {
    QFETCH(bool, workfile);
    QFETCH(QList<double>, bounds);
    QTemporaryDir dir;
    const std::string path = dir.filePath("start.xyb").toStdString();
    if (workfile) {
        FlowModel flow;
        // The table lists both minima first, then both maxima, while the model's bounds pair the
        // two x values and then the two y values; hence the order 0, 2, 1, 3.
        flow.bounds = {bounds[0], bounds[2], bounds[1], bounds[3]};
        (void)AppendSingularity(flow.table, Vortex, 1.0, 1.0, 1.0);
        NullStatusSink quiet;
        QCOMPARE(WriteWorkfileBinary(path, flow, quiet), 1);
    }
    RecordingMessages messages;
    ShellServices services;
    services.messages = &messages;
    MainWindow window(services);
    window.showMaximizedFromDefaultSize();
    // Start-up fits the view before the maximize has reached the window, as under load, when the window
    // manager answers late: the plot still has the size of the default window.
    window.fitStartView();
    // The file is opened while the window is still small, so its own bounds have to be remembered
    // and fitted again once the final size is known.
    if (workfile) window.openWorkfile(path);
    const QSize early = window.plotWindow()->size();
    const QRect available = window.screen()->availableGeometry();
    QTRY_VERIFY(window.isMaximized());
    QTRY_COMPARE(window.frameGeometry().size(), available.size());
    QTRY_COMPARE(window.plotWindow()->width(), window.client()->width() - 40);
    const QSize plot = window.plotWindow()->size();
    // The test means something only if the plot grew after the first fit. If both sizes were
    // equal, the comparisons below would pass without any second fit.
    QVERIFY2(plot != early, "the maximize came at once: nothing to show");
    // The view is fitted to the plot as it is once maximized, centred on the world origin.
    ViewTransform fitted;
    ViewBounds fittedBounds;
    // Repeats the fit independently for the final plot size, and the window's view must agree with
    // it in scale and origin.
    FitView(fitted, fittedBounds, plot.width(), plot.height(), bounds[0], bounds[1], bounds[2], bounds[3]);
    QCOMPARE(window.view().sx, fitted.sx);
    QCOMPARE(window.view().sy, fitted.sy);
    QCOMPARE(window.view().ox, fitted.ox);
    QCOMPARE(window.view().oy, fitted.oy);
    QCOMPARE(window.model().bounds.xmax, fittedBounds.xmax);
    // The home bounds have to follow the second fit as well, not just the view shown.
    QCOMPARE(window.homeBounds().xmax, fittedBounds.xmax);
    QCOMPARE(int(window.model().table.count), workfile ? 1 : 0);
    // The late fit is part of starting up and no action of the user, so it must not leave a step
    // to undo.
    QVERIFY(!window.history().stack().canUndo());
    // Once the window has its final size, a later resize keeps the scales, as always.
    window.showNormal();
    QTRY_VERIFY(window.plotWindow()->size() != plot);
    // The second fit happens once. After it the window follows the ordinary rule that resizing
    // leaves the scale alone.
    QCOMPARE(window.view().sx, fitted.sx);
}

void MainWindowTest::colourScaleLabelsUseTheStripFont() {
    // The scale's labels and the strip's captions read as the same font.
    const QFont strip = StripWidgetFont();
    // The two fonts are described in different types, one for drawing on the plot surfaces and one
    // for widgets. Height, family and weight are compared one by one, so a change to either side
    // has to be made to both.
    QCOMPARE(StripFont().pixelHeight, strip.pixelSize());
    QCOMPARE(QString::fromStdString(StripFont().face), strip.family());
    QCOMPARE(StripFont().weight, int(strip.weight()));
}

void MainWindowTest::fileDialogsShowTheSizeAndDateColumns() {
    Shell s;
    QTemporaryDir dir;
    QFile f(dir.filePath("a-flow-with-a-long-name.xyb"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(136, 'x'));
    f.close();
    // The real chooser takes the place of the scripted one, because the subject here is the
    // dialog's own layout.
    QtFileChooser chooser;
    for (bool save : {false, true}) {
        QStringList cut;
        bool seen = false;
        // The chooser does not return until its dialog closes. The timer is therefore set
        // beforehand, and its function runs inside the dialog's own event loop; the locals it
        // captures by reference are still alive then.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            auto* tree = dialog->findChild<QTreeView*>();
            // The folder is listed in the background: wait for the file to appear.
            const auto listed = [tree] {
                return tree && tree->isVisible() && tree->model() &&
                       tree->model()->rowCount(tree->rootIndex()) > 0;
            };
            if (QTest::qWaitFor(listed, 5000)) {
                // The size, type and date columns show their whole text: each is at least as wide as its
                // cells and title need, and ends inside the view.
                QHeaderView* header = tree->header();
                const QModelIndex root = tree->rootIndex();
                // Counting from 1 leaves out the name column, which is not held to the rule.
                // Hidden columns have no width to judge and are passed over.
                for (int c = 1; c < header->count(); ++c) {
                    if (header->isSectionHidden(c)) continue;
                    int need = header->sectionSizeHint(c);
                    for (int r = 0; r < tree->model()->rowCount(root); ++r)
                        need =
                            std::max(need, tree->sizeHintForIndex(tree->model()->index(r, c, root)).width());
                    // A column can be wide enough and still be cut off by the view, so its right
                    // edge is compared with the viewport as well as its width with the need.
                    const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
                    if (header->sectionSize(c) < need || right > tree->viewport()->width())
                        cut << tree->model()->headerData(c, Qt::Horizontal).toString();
                }
            } else {
                cut << QString("no detail view with the file (view mode %1)").arg(int(dialog->viewMode()));
            }
            // Rejecting the dialog ends its event loop and lets the blocked call return, which
            // then reports that nothing was chosen.
            dialog->reject();
        });
        std::string path = "*.xyb";
        const bool chosen =
            save ? chooser.AskSaveFileName(s.window.get(), "Save", "Velkora File", "*.xyb", dir.path(), path)
                 : chooser.AskOpenFileName(s.window.get(), "Open", "Velkora File", "*.xyb", dir.path(), path);
        QVERIFY(!chosen);
        // Without this the test could pass although the function never found a dialog to measure.
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }
}

void MainWindowTest::stagnationPointsAreMarkedAndRemembered() {
    Shell s;
    // After a separator near the end of the Options popup (Live Redraw and the view items follow, each in a
    // group of its own), unchecked at the first start.
    QAction* item = s.window->action(cmd::StagnationPoints);
    QVERIFY(item);
    QCOMPARE(item->text(), QString("Stagnation Points"));
    QVERIFY(!item->isChecked());
    QMenu* options = nullptr;
    for (QAction* a : s.window->menuBar()->actions()) {
        if (a->text() == "&Options") options = a->menu();
    }
    QVERIFY(options);
    const QList<QAction*> items = options->actions();
    const qsizetype at = items.indexOf(item);
    QVERIFY(at > 0);
    QVERIFY(items[at - 1]->isSeparator());
    QVERIFY(items[at + 1]->isSeparator());
    QCOMPARE(items[at + 2], s.window->action(cmd::LiveRedraw));

    // A cylinder of radius 2: its two stagnation points get a cross in the mark colour, and only they.
    s.model().uniform = {1.0, 0.0};
    // In a flow of speed 1 a dipole of strength m gives a circle of radius sqrt(m / (2 pi)). With
    // m = 8 pi this is sqrt(4) = 2.
    QCOMPARE(AppendSingularity(s.model().table, Dipole, 0, 0, 8 * 3.141592653589793), AppendResult::Appended);
    const QRgb mark = qRgb(0xFF, 0x00, 0xFF);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    // The mark colour must not occur in the plain picture, or counting its pixels later would say
    // nothing about the marks.
    QCOMPARE(CountColour(s.plot()->visibleImage(), mark), 0);
    item->trigger();
    QVERIFY(item->isChecked());
    s.plot()->flushRepaint();
    // The search runs off the user-interface thread: the marks come when it ends.
    QTRY_VERIFY(!s.plot()->stagnationSearchRunning());
    const QImage& shown = s.plot()->visibleImage();
    // The cross's arms pass the pixels two rows below the centre, two columns to either side (give or take
    // the pixel the point's last digits may round to).
    auto markedNear = [&](QPoint p) {
        // Searches the pixel itself and its eight neighbours, which covers a rounding step of one
        // pixel in either direction.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if ((shown.pixel(p + QPoint(dx, dy)) & 0xFFFFFF) == (mark & 0xFFFFFF)) return true;
            }
        }
        return false;
    };
    for (const double x : {-2.0, 2.0}) {
        const QPoint p = s.pixelOf(x, 0.0);
        QVERIFY(markedNear(p + QPoint(2, 2)));
        QVERIFY(markedNear(p + QPoint(-2, -2)));
        QVERIFY(markedNear(p + QPoint(2, -2)));
    }
    QVERIFY(!markedNear(s.pixelOf(0.0, 2.0))); // the top of the circle is no stagnation point
    // Another Go starts from the window without the marks and marks the points again afterwards, once.
    const int marked = CountColour(shown, mark);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    // An equal count means that the marks were neither lost nor drawn a second time on top of a
    // picture still holding the first ones.
    QCOMPARE(CountColour(s.plot()->visibleImage(), mark), marked);

    // Remembered in the program's own options file, not in the settings file the installer writes: a
    // window started afterwards begins with the marks on.
    QCOMPARE(ReadSettingsValue(OptionsFilePath(SettingsFilePath()), "OPTIONS", "stagnationPoints", ""),
             std::string("1"));
    QCOMPARE(ReadSettingsValue(SettingsFilePath(), "OPTIONS", "stagnationPoints", "absent"),
             std::string("absent"));
    {
        MainWindow second(s.services);
        QVERIFY(second.action(cmd::StagnationPoints)->isChecked());
        QVERIFY(second.plotWindow()->showStagnationPoints);
    }
    // Off again: the next repaint shows no mark, without a Go.
    item->trigger();
    QVERIFY(!item->isChecked());
    s.plot()->flushRepaint();
    // The marks lie over the kept picture and are not part of it, so a repaint alone is enough to
    // remove them.
    QCOMPARE(CountColour(s.plot()->visibleImage(), mark), 0);
    QCOMPARE(ReadSettingsValue(OptionsFilePath(SettingsFilePath()), "OPTIONS", "stagnationPoints", ""),
             std::string("0"));
    QCOMPARE(ReadSettingsValue(SettingsFilePath(), "OPTIONS", "stagnationPoints", "absent"),
             std::string("absent"));
}

void MainWindowTest::optionsKeptInTheSettingsFileByEarlierVersionsAreTakenOver() {
    Shell s;
    const QString ini = s.config.filePath("VELKORA.INI");
    // Both options are on in the old place, beside a key that belongs there. The exact bytes are
    // kept for the comparison further down.
    const QByteArray old =
        "[PALETTE]\ndefaultPal=/nowhere/SYSTEM.PAL\n[OPTIONS]\nstagnationPoints=1\nliveRedraw=1\n";
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    {
        MainWindow second(s.services);
        QVERIFY(second.action(cmd::StagnationPoints)->isChecked());
        QVERIFY(second.plotWindow()->liveRedraw);
        second.command(cmd::StagnationPoints); // off: written into the options file only
    }
    QCOMPARE(ReadSettingsValue(OptionsFilePath(SettingsFilePath()), "OPTIONS", "stagnationPoints", ""),
             std::string("0"));
    // This option was never switched in the window, yet it stands in the options file: taking over
    // the old keys copies all of them and not just the one that was changed.
    QCOMPARE(ReadSettingsValue(OptionsFilePath(SettingsFilePath()), "OPTIONS", "liveRedraw", ""),
             std::string("1"));
    {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old); // the settings file is left as it was
    }
    // The options file is what counts from now on, whatever the old keys say.
    MainWindow third(s.services);
    // The two files now disagree about this option, 1 in the settings file and 0 in the options
    // file, which makes it the one that shows which file decides.
    QVERIFY(!third.action(cmd::StagnationPoints)->isChecked());
    QVERIFY(third.plotWindow()->liveRedraw);
}

void MainWindowTest::stagnationSearchLeavesTheWindowFree() {
    Shell s;
    // The fullest flow, whose search takes a good part of a second: the window marks nothing until it ends
    // and is back at once to take the next event.
    s.model() = bench::MixedFlow(160);
    // Bounds of a known default, so that the window and the direct call further down search the
    // same region.
    s.model().bounds = ViewBounds{};
    const QRgb mark = qRgb(0xFF, 0x00, 0xFF);
    s.window->command(cmd::StagnationPoints);
    s.plot()->refreshPlot();
    s.plot()->flushRepaint();
    // Checked straight after the repaint, with no event processed in between: the search is still
    // running, so the repaint cannot have waited for it.
    QVERIFY(s.plot()->stagnationSearchRunning());
    QCOMPARE(CountColour(s.plot()->visibleImage(), mark), 0);

    // The flow changes while the search runs: the answer for the old flow is kept but not drawn, and the
    // new flow is searched in turn.
    s.model().table[0].x += 0.25;
    s.plot()->refreshPlot();
    s.plot()->flushRepaint();
    QTRY_VERIFY_WITH_TIMEOUT(!s.plot()->stagnationSearchRunning(), 30000);
    // The reference is computed here in the test's own thread from the changed flow. Marks left
    // over from the old flow would not match its points.
    const std::vector<StagnationPoint> expected = FindStagnationPoints(s.model(), s.model().bounds);
    QVERIFY(!expected.empty());
    // Each point inside the plot has its cross: the pixel two to the lower right of it is in the mark colour.
    const QImage& shown = s.plot()->visibleImage();
    int inside = 0;
    for (const StagnationPoint& p : expected) {
        const QPoint at = s.pixelOf(p.x, p.y) + QPoint(2, 2);
        // The rectangle is narrowed by one pixel on each side so that the neighbours read below
        // also lie within the image. A point nearer to the edge is left out.
        if (!shown.rect().adjusted(1, 1, -1, -1).contains(at)) continue;
        ++inside;
        bool marked = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                marked = marked || (shown.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == (mark & 0xFFFFFF);
        QVERIFY2(marked, qPrintable(QString("no mark at %1, %2").arg(p.x).arg(p.y)));
    }
    // Guards against a pass in which every point fell outside the plot and none was compared.
    QVERIFY(inside > 0);
}

void MainWindowTest::exportPictureWritesPngOrSvg() {
    Shell s;
    QMenu* file = s.window->menuBar()->actions().first()->menu();
    const QList<QAction*> items = file->actions();
    const auto at = items.indexOf(s.window->action(cmd::ExportPicture));
    QVERIFY(at > 0);
    // The item's place is fixed relative to Save As, not by its number in the menu, so other
    // entries may be added above.
    QCOMPARE(items[at - 1], s.window->action(cmd::SaveAs));
    QCOMPARE(items[at]->text(), QString("E&xport Picture..."));

    s.model().uniform = {1.0, 0.0};
    QCOMPARE(AppendSingularity(s.model().table, Source, -3, 0, 6.283185307179586), AppendResult::Appended);
    QCOMPARE(AppendSingularity(s.model().table, Source, 3, 0, -6.283185307179586), AppendResult::Appended);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    const QString dir = s.config.path();

    // A name without a suffix becomes a PNG of exactly what the window shows.
    s.files.next = (dir + "/oval").toStdString();
    s.window->action(cmd::ExportPicture)->trigger();
    QCOMPARE(s.files.titles.last(), QString("Export Picture..."));
    const QImage png(dir + "/oval.png");
    QVERIFY(!png.isNull());
    // Both sides are brought to one format first, since an image read from a file may store its
    // pixels differently and would compare unequal with the same colours.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             s.plot()->visibleImage().convertToFormat(QImage::Format_RGB32));

    // An SVG of the trajectories holds them as paths, with no embedded image.
    s.files.next = (dir + "/oval.svg").toStdString();
    s.window->action(cmd::ExportPicture)->trigger();
    QFile svg(dir + "/oval.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.count("<path") >= 5); // axes, arrow tips and the traced lines
    QVERIFY(text.count(" L") > 1000);  // the trajectories' segments
    QVERIFY(!text.contains("<image"));

    // A colour map goes in as an image under the vector axes and symbols.
    s.window->command(cmd::FlowLinesFirst + 2);
    // The new choice of picture takes effect with Go, so the map has to be drawn and finished
    // before it can be exported.
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    s.files.next = (dir + "/psi.svg").toStdString();
    s.window->action(cmd::ExportPicture)->trigger();
    QFile map(dir + "/psi.svg");
    QVERIFY(map.open(QIODevice::ReadOnly));
    QCOMPARE(map.readAll().count("<image"), 1);

    // A file that cannot be written is said so.
    const auto boxes = s.messages.boxes.size();
    s.files.next = (dir + "/no-such-folder/x.png").toStdString();
    s.window->action(cmd::ExportPicture)->trigger();
    // Counted from the boxes that were there before, so exactly one new message is required for
    // the one export that failed.
    QCOMPARE(s.messages.boxes.size(), boxes + 1);
    QVERIFY(s.lastBoxText().starts_with("Cannot write "));
}

void MainWindowTest::numbersKeepTheirPointUnderACommaLocale() {
    Shell s;
    QTemporaryDir dir;
    const std::string path = dir.filePath("flow.xyb").toStdString();
    FlowModel saved;
    saved.uniform = {1.5, 0.0};
    (void)AppendSingularity(saved.table, Source, -3.0, 0.0, 6.283185307179586);
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(path, saved, quiet)), 1);
    s.window->command(cmd::FlowLinesFirst + 2); // PSI
    // What the colour scale shows after a colour map, in the C library's own locale.
    s.files.next = path;
    s.window->command(601);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    ColorScaleWindow* scale = s.window->colourScaleWindow();
    // This grab is the reference. It has to be taken before the locale changes, with the same file
    // and the same picture as the second run.
    const QImage plain = scale->grab().toImage();

    // The toolkit switches the C library to the user's locale at start-up; the same run under a German
    // locale shows the same labels ("0.1255", not "0,1255") and the same boxes.
    const GermanLocaleScope german;
    // The German locale may not be installed on the machine. The test is then skipped with the
    // reason, since nothing could be compared.
    if (!german.why().empty()) QSKIP(german.why().c_str());
    s.files.next = path;
    s.window->command(601);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    // The whole scale is compared pixel by pixel, so a single decimal comma in any of its labels
    // is enough to fail.
    QCOMPARE(scale->grab().toImage(), plain);
    QCOMPARE(s.window->editBox(1005)->text(), QString("1.50"));
    QCOMPARE(s.window->editBox(1004)->text(), QString("0.00"));
}

namespace {

/// Where a user's saved files go when the folder at hand takes none.
QString DocumentsOrHome() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist or name none at all. In both
    // cases the home directory takes its place.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

/// A folder no one can create files in, not even an administrator.
const QString Unwritable = QStringLiteral("/proc");

} // namespace

void MainWindowTest::saveDialogsOpenBesideTheCurrentFileWhereTheUserCanWrite() {
    Shell s;
    QTemporaryDir own;
    struct Case {
        const char* name;
        std::string currentFile;
        QString folder;
    };
    // The three cases cover each way a folder is chosen: no file yet, a file in a folder that
    // takes new files, and a file in one that does not.
    const Case cases[] = {
        {"no file yet: the workfile folder", std::string(LoadString(StringId::Untitled)),
         WorkfileDirectory()},
        {"beside the current file", own.filePath("flow.xyb").toStdString(), own.path()},
        {"a file where nothing can be written: the user's documents",
         (Unwritable + "/flow.xyb").toStdString(), DocumentsOrHome()},
    };
    for (const Case& c : cases) {
        for (const int command : {cmd::SaveAs, cmd::ExportPicture}) {
            s.model().currentFileName = c.currentFile;
            s.files.next.clear(); // cancelled
            s.window->command(command);
            QVERIFY2(!s.files.dirs.isEmpty(), c.name);
            // The folders are compared as QDir objects and not as strings, so a trailing slash
            // makes no difference.
            QVERIFY2(QDir(s.files.dirs.last()) == QDir(c.folder),
                     qPrintable(QString("%1 (%2): %3").arg(c.name).arg(command).arg(s.files.dirs.last())));
        }
    }
    // Six dialogs were cancelled by now, and neither a cancelled dialog nor a folder without write
    // access may raise a message.
    QVERIFY(s.messages.boxes.empty());
}

void MainWindowTest::savingAFileThatCannotBeWrittenInPlaceAsksForAName() {
    Shell s;
    QTemporaryDir own;
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    s.model().currentFileName = (Unwritable + "/SAMPLE.XYB").toStdString();
    s.model().flowModified = 1;
    const QString chosen = own.filePath("mine.xyb");
    s.files.next = chosen.toStdString();
    s.window->command(cmd::Save);
    // Plain Save turned into Save As: one dialog under the Save As title, starting in the user's
    // own folder, and no error box before it.
    QCOMPARE(s.files.titles.size(), qsizetype(1));
    QCOMPARE(s.files.titles.last().toStdString(), std::string(LoadString(StringId::SaveFileAs)));
    QVERIFY(QDir(s.files.dirs.last()) == QDir(DocumentsOrHome()));
    QVERIFY2(s.messages.boxes.empty(), s.lastBoxText().c_str());
    QVERIFY(QFile::exists(chosen));
    // The chosen path becomes the flow's file. Were the old name kept, each further save would ask
    // again.
    QCOMPARE(s.model().currentFileName, chosen.toStdString());
    QCOMPARE(int(s.model().flowModified), 0);
    // Saved again, the file is now where it can be written: no question.
    s.model().flowModified = 1;
    s.window->command(cmd::Save);
    QCOMPARE(s.files.titles.size(), qsizetype(1));
    QCOMPARE(int(s.model().flowModified), 0);
}

void MainWindowTest::svgExportCarriesTheStagnationMarks() {
    Shell s;
    // A cylinder of radius 2 in a uniform flow: two stagnation points, at (-2, 0) and (2, 0).
    s.model().uniform = {1.0, 0.0};
    QCOMPARE(AppendSingularity(s.model().table, Dipole, 0, 0, 8 * 3.141592653589793), AppendResult::Appended);
    const QString dir = s.config.path();
    struct Case {
        const char* name;
        int flowLines;
    };
    // One picture is exported as vector lines and the other as an embedded image, two different
    // ways into the file, and the marks have to appear in both.
    for (const Case& c : {Case{"trajectories", cmd::FlowLinesFirst}, Case{"psi", cmd::FlowLinesFirst + 2}}) {
        s.window->command(c.flowLines);
        s.window->command(cmd::Go);
        QVERIFY(s.finishPicture());
        for (const bool on : {false, true}) {
            // The command is a toggle, so it is sent only when the present state differs from the
            // wanted one; sending it blindly would invert every second case.
            if (s.plot()->showStagnationPoints != on) s.window->command(cmd::StagnationPoints);
            // The flag is formatted as a number, so each picture gives two files, such as
            // psi-0.svg without the marks and psi-1.svg with them.
            const QString name = dir + QString("/%1-%2.svg").arg(c.name).arg(on);
            s.files.next = name.toStdString();
            s.window->action(cmd::ExportPicture)->trigger();
            QFile svg(name);
            QVERIFY2(svg.open(QIODevice::ReadOnly), c.name);
            const QByteArray text = svg.readAll();
            // The marks are the only strokes in their colour.
            QCOMPARE(text.contains("stroke=\"#ff00ff\""), on);
        }
        s.window->command(cmd::StagnationPoints); // off for the next picture
    }
}

void MainWindowTest::viewItemsEndTheOptionsMenu() {
    Shell s;
    QMenu* options = nullptr;
    for (QAction* a : s.window->menuBar()->actions()) {
        if (a->text() == "&Options") options = a->menu();
    }
    QVERIFY(options);
    const QList<QAction*> items = options->actions();
    // The slice below takes the last five entries, so the menu must hold more than that for the
    // indexes to be valid.
    QVERIFY(items.size() > 5);
    // Live Redraw, a separator, then the three view items at the end.
    const QList<QAction*> last = items.mid(items.size() - 5);
    QCOMPARE(last[0], s.window->action(cmd::LiveRedraw));
    QVERIFY(last[1]->isSeparator());
    QStringList texts;
    for (int i = 2; i < 5; ++i)
        texts << last[i]->text();
    // The part after the tab is the shortcut shown at the right of the item, so this comparison
    // fixes both the wording and the keys.
    QCOMPARE(texts, QStringList({"Zoom &In\tCtrl++", "Zoom &Out\tCtrl+-", "&Reset View\tCtrl+0"}));
    QCOMPARE(last[2], s.window->action(cmd::ZoomIn));
    QCOMPARE(last[3], s.window->action(cmd::ZoomOut));
    QCOMPARE(last[4], s.window->action(cmd::ResetView));
    // Chosen from the menu they act as their keys do.
    const double sx = s.view().sx;
    last[2]->trigger();
    // One step in enlarges the scale by a quarter. The tolerance is loose here, while Reset View
    // must return to the starting scale almost exactly.
    QVERIFY(std::fabs(s.view().sx / sx - 1.25) < 1e-3);
    last[4]->trigger();
    QVERIFY(std::fabs(s.view().sx / sx - 1.0) < 1e-9);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
