// SPDX-License-Identifier: MIT
// The dialogs of the model-wide values, opened through their menu commands on the real main window,
// typed into and answered as a user does, checked against the model.

#include <QCheckBox>
#include <QLabel>

#include "dialog_driver.h"
#include "dialogs/about_box.h"
#include "dialogs/dialog_controls.h"
#include "gui/face_button.h"
#include "model/workfile.h"

using namespace velkora;
using namespace velkora::test;

namespace {

// A plain copy of the four bounds, so a test can hold the values from before or during a dialog
// while the model goes on changing. The fields stand in the order of the controls 101 to 104:
// Xmin, Ymin, Xmax, Ymax.
struct Bounds {
    double xmin, ymin, xmax, ymax;
};

// Copies by field name on purpose: the model's own bounds are laid out xmin, xmax, ymin, ymax, as
// the braces in scaleOpensWithTheBoundsAndXminSelected show, so copying by position would swap
// Ymin and Xmax.
Bounds BoundsOf(const FlowModel& m) {
    return {m.bounds.xmin, m.bounds.ymin, m.bounds.xmax, m.bounds.ymax};
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named x_data fills the rows that x fetches.
// A dialog test first hands OnNextDialog a handler, then triggers the command. The handler
// captures locals by reference and has done its work by the time trigger() returns, so the checks
// can follow directly. A failing QCOMPARE inside a handler returns from the handler alone, not
// from the test. In these dialogs control 1 is OK and 2 is Cancel.
class ValueDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void leadingIntegers_data();
    void leadingIntegers();
    void scaleOpensWithTheBoundsAndXminSelected();
    void scaleXminRewritesTheOthersSymmetric();
    void scaleXminTypedKeyByKey_data();
    void scaleXminTypedKeyByKey();
    void scaleOkCorrectsAndRefits_data();
    void scaleOkCorrectsAndRefits();
    void scaleXminZeroStaysOpenWithTheBoundsApplied();
    void scaleRefusesBoundsThatAreNotFinite();
    void plotParametersStoreAbsoluteValues();
    void plotParametersRefuseAnInfiniteStep();
    void plotParametersReadNineteenCharacters();
    void drawOptionsFlipAtOnceAndCancelKeepsIt();
    void colorsPickIntoAWorkingCopy();
    void colorBlockSize_data();
    void colorBlockSize();
    void colorBlockSizeCancelChangesNothing();
    void circulationPoints_data();
    void circulationPoints();
    void aboutIsOneBorderedBoxAtATime();
};

// Column "length" is the number of characters that count, and "value" matters only where
// "readable" is true. Text without digits is still readable and gives 0; only a number outside 32
// bits is not readable.
void ValueDialogsTest::leadingIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "2500" << 24 << true << 2500;
    QTest::newRow("blanks and sign") << "  -42xyz" << 24 << true << -42;
    QTest::newRow("plus") << "+7" << 24 << true << 7;
    QTest::newRow("letters") << "abc" << 24 << true << 0;
    QTest::newRow("empty") << "" << 24 << true << 0;
    QTest::newRow("sign only") << "-" << 24 << true << 0;
    // The cut comes before the conversion: four characters of 12345 leave 1234.
    QTest::newRow("cut at four") << "12345" << 4 << true << 1234;
    QTest::newRow("a decimal stops") << "3.9" << 24 << true << 3;
    QTest::newRow("32-bit top") << "2147483647" << 24 << true << 2147483647;
    // The LL suffix and the cast spell the lowest int without negating 2147483648, which does not
    // fit a 32-bit int.
    QTest::newRow("32-bit bottom") << "-2147483648" << 24 << true << int(-2147483648LL);
    // The 0 in this row and the next only fills the column; it is never compared.
    QTest::newRow("one past the top") << "2147483648" << 24 << false << 0;
    QTest::newRow("far past") << "99999999999999999999999" << 24 << false << 0;
}

void ValueDialogsTest::leadingIntegers() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(bool, readable);
    QFETCH(int, value);
    const auto read = LeadingInteger(text.toStdString(), std::size_t(length));
    QCOMPARE(read.has_value(), readable);
    // The optional is read only for readable rows, and the check above has already ended the test
    // if such a row came back empty.
    if (readable) QCOMPARE(*read, value);
}

void ValueDialogsTest::scaleOpensWithTheBoundsAndXminSelected() {
    DialogShell s;
    // Three decimals, so that the two shown in the fields can be told from the value kept in the
    // model.
    s.model().bounds = {-12.345, 12.345, -8.0, 8.0};
    QStringList shown;
    QString focus, selected;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Scale"));
        shown = {FieldText(d, 101), FieldText(d, 102), FieldText(d, 103), FieldText(d, 104)};
        focus = FocusName();
        selected = Control<QLineEdit>(d, 101)->selectedText();
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::Scale)->trigger();
    // The true bounds written after Xmin win over Xmin's symmetric rewrite.
    QCOMPARE(shown, QStringList({"-12.35", "-8.00", "12.35", "8.00"}));
    QCOMPARE(focus, QString("101"));
    // The whole text is selected on opening, so the first key or paste replaces it. The later
    // Scale tests rely on this when they enter Xmin without Ctrl+A.
    QCOMPARE(selected, QString("-12.35"));
    // Still -12.345 and not the -12.35 on display: opening and leaving with Escape must not write
    // the rounded text back.
    QCOMPARE(s.model().bounds.xmin, -12.345);
}

// What is entered in Xmin counts as a half width whatever its sign, and the other three follow at
// a ratio of 3 to 2. For 20 that makes Xmax 20.00 and Y plus or minus 20 * 2 / 3 = 13.33.
void ValueDialogsTest::scaleXminRewritesTheOthersSymmetric() {
    DialogShell s;
    const Bounds before = BoundsOf(s.model());
    QStringList shown;
    OnNextDialog([&](QDialog* d) {
        Paste("20");
        // Leaving the field writes the width back as the negative bound.
        Press(Qt::Key_Tab);
        // Read while the dialog is still open, and listed as Xmin, Xmax, Ymin, Ymax rather than by
        // control number.
        shown = {FieldText(d, 101), FieldText(d, 103), FieldText(d, 102), FieldText(d, 104)};
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::Scale)->trigger();
    QCOMPARE(shown, QStringList({"-20.00", "20.00", "-13.33", "13.33"}));
    // Cancel: the bounds keep their values.
    QCOMPARE(s.model().bounds.xmin, before.xmin);
    QCOMPARE(s.model().bounds.ymax, before.ymax);
}

void ValueDialogsTest::scaleXminTypedKeyByKey_data() {
    // Xmin typed one key at a time over its selected text, then left with Enter (OK) or Tab.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("xminWhileTyping");   // field 101 after each key
    QTest::addColumn<QStringList>("othersAfterTyping"); // 103 Xmax, 102 Ymin, 104 Ymax
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<QString>("xminAfterLeaving"); // empty: the dialog closed
    QTest::addColumn<QList<double>>("bounds");     // xmin, ymin, xmax, ymax after OK
    // 20 * 2 / 3 is 13.333..., shown as 13.33. OK reads the fields back, so the model gets the
    // rounded 13.33.
    QTest::newRow("20 Enter") << "20" << QStringList{"2", "20"} << QStringList{"20.00", "-13.33", "13.33"}
                              << int(Qt::Key_Return) << "" << QList<double>{-20.0, -13.33, 20.0, 13.33};
    // The field being typed into is left alone: if Xmin were reformatted at each key, "7." would
    // lose its point or gain decimals before the 5 arrives. Only the other three show two decimals
    // meanwhile.
    QTest::newRow("7.5 Enter") << "7.5" << QStringList{"7", "7.", "7.5"}
                               << QStringList{"7.50", "-5.00", "5.00"} << int(Qt::Key_Return) << ""
                               << QList<double>{-7.5, -5.0, 7.5, 5.0};
    // Tab leaves the dialog open, so here the rewritten Xmin can be seen as -20.00 before OK. The
    // bounds come out the same as with Enter.
    QTest::newRow("20 Tab") << "20" << QStringList{"2", "20"} << QStringList{"20.00", "-13.33", "13.33"}
                            << int(Qt::Key_Tab) << "-20.00" << QList<double>{-20.0, -13.33, 20.0, 13.33};
    // A lone minus sign must survive as text until the digit follows. After that -4 acts like 4:
    // Xmax 4.00 and Y plus or minus 2.67.
    QTest::newRow("-4 Enter") << "-4" << QStringList{"-", "-4"} << QStringList{"4.00", "-2.67", "2.67"}
                              << int(Qt::Key_Return) << "" << QList<double>{-4.0, -2.67, 4.0, 2.67};
}

// Types one character at a time and notes Xmin after each, then leaves the field with the row's
// key and compares the stored bounds.
void ValueDialogsTest::scaleXminTypedKeyByKey() {
    QFETCH(QString, typed);
    QFETCH(QStringList, xminWhileTyping);
    QFETCH(QStringList, othersAfterTyping);
    QFETCH(int, leaveKey);
    QFETCH(QString, xminAfterLeaving);
    QFETCH(QList<double>, bounds);
    DialogShell s;
    QStringList seen, others;
    QString afterLeaving;
    OnNextDialog([&](QDialog* d) {
        auto* xmin = Control<QLineEdit>(d, 101);
        for (const QChar c : typed) {
            // One character per call, so the text can be read between keys. The first one replaces
            // the selected text.
            QTest::keyClicks(xmin, QString(c));
            seen << xmin->text();
        }
        others = {FieldText(d, 103), FieldText(d, 102), FieldText(d, 104)};
        Press(Qt::Key(leaveKey));
        // After Enter the dialog is gone and afterLeaving stays empty, which matches the empty
        // column of those rows. After Tab it is still open, so Xmin is read and Enter then closes
        // it.
        if (d->isVisible()) {
            afterLeaving = FieldText(d, 101);
            Press(Qt::Key_Return);
        }
    });
    s.window->action(cmd::Scale)->trigger();
    QCOMPARE(seen, xminWhileTyping);
    QCOMPARE(others, othersAfterTyping);
    QCOMPARE(afterLeaving, xminAfterLeaving);
    QCOMPARE(s.model().bounds.xmin, bounds[0]);
    // QCOMPARE on doubles allows only a tiny relative difference, so it still tells -13.33 from
    // the unrounded -13.333.
    QCOMPARE(s.model().bounds.ymin, bounds[1]);
    QCOMPARE(s.model().bounds.xmax, bounds[2]);
    QCOMPARE(s.model().bounds.ymax, bounds[3]);
    // Whichever way the row went, no modal dialog may be left behind for the next one.
    QVERIFY(!QApplication::activeModalWidget());
}

void ValueDialogsTest::scaleOkCorrectsAndRefits_data() {
    // Typed as a user does: Xmin first (which rewrites the others), then Tab to each further field.
    QTest::addColumn<QStringList>("typed"); // Xmin, Ymin, Xmax, Ymax; empty = leave as shown
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("ymin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("ymax");
    // Leaving Xmin at -5 first sets the others to match. Ymin, Xmax and Ymax are then typed over,
    // and OK derives Xmin anew as the negative of Xmax, so 10 gives -10.
    QTest::newRow("xmin follows xmax") << QStringList{"-5", "-4", "10", "4"} << -10.0 << -4.0 << 10.0 << 4.0;
    // Both X fields hold -3. The pair is widened by 1 to -3..-2, and Xmin then becomes the
    // negative of Xmax, which gives 2 and -2. The Y values of 2 come from the rewrite by Xmin.
    QTest::newRow("equal xmin xmax") << QStringList{"-3", "", "-3", ""} << 2.0 << -2.0 << -2.0 << 2.0;
    // With only -6 typed, the rewrite fills in the rest: Xmax 6, and Y plus or minus 6 * 2 / 3 =
    // 4.
    QTest::newRow("xmin only") << QStringList{"-6", "", "", ""} << -6.0 << -4.0 << 6.0 << 4.0;
    // Ymin and Ymax both 1 are widened to 1..2, and Ymin then becomes the negative of Ymax, giving
    // -2..2.
    QTest::newRow("equal ymin ymax") << QStringList{"-2", "1", "", "1"} << -2.0 << -2.0 << 2.0 << 2.0;
}

void ValueDialogsTest::scaleOkCorrectsAndRefits() {
    QFETCH(QStringList, typed);
    QFETCH(double, xmin);
    QFETCH(double, ymin);
    QFETCH(double, xmax);
    QFETCH(double, ymax);
    DialogShell s;
    OnNextDialog([&](QDialog* d) {
        for (int i = 0; i < 4; ++i) {
            // Also pins the tab order: the fields must be reached as 101, 102, 103, 104, or the
            // texts would land in the wrong ones.
            QCOMPARE(FocusName(), QString::number(101 + i));
            if (!typed[i].isEmpty()) {
                // Selects the whole field so that the typed text replaces it instead of being
                // added to it.
                Press(Qt::Key_A, Qt::ControlModifier);
                Type(typed[i]);
            }
            // No Tab after the last field, so Enter is pressed with the focus still in Ymax.
            if (i < 3) Press(Qt::Key_Tab);
        }
        Q_UNUSED(d);
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::Scale)->trigger();
    QCOMPARE(s.model().bounds.xmin, xmin);
    QCOMPARE(s.model().bounds.ymin, ymin);
    QCOMPARE(s.model().bounds.xmax, xmax);
    QCOMPARE(s.model().bounds.ymax, ymax);
    // FitView ran: the world origin's pixel and the scale follow the new bounds.
    const double sx = double(s.plot()->width()) / (xmax - xmin);
    // The tolerance is relative and takes the absolute value because the expected scale can be
    // negative: the "equal xmin xmax" row has a width of -2 - 2 = -4.
    QVERIFY(std::abs(s.view().sx - sx) <= 1e-9 * std::abs(sx));
}

// An Xmin of 0 gives no usable width. The first OK corrects the bounds, stores them and shows
// them, but keeps the dialog open for a second answer.
void ValueDialogsTest::scaleXminZeroStaysOpenWithTheBoundsApplied() {
    // Runs once for each way of closing, with a fresh main window so that the second pass starts
    // from the default bounds.
    for (const bool secondOk : {true, false}) {
        DialogShell s;
        bool stayedOpen = false;
        QStringList shown;
        Bounds applied{};
        OnNextDialog([&](QDialog* d) {
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("0");
            // Leaving Xmin at 0 has put 0 in the other fields too. The second Tab reaches Xmax,
            // where 5 is typed, while both Y fields stay at 0.
            Press(Qt::Key_Tab);
            Press(Qt::Key_Tab);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("5");
            // The focus is in Xmax here, so this click does not make Xmin rewrite the others, and
            // OK reads 0, 0, 5, 0.
            Click(d, 1);
            stayedOpen = d->isVisible();
            shown = {FieldText(d, 101), FieldText(d, 102), FieldText(d, 103), FieldText(d, 104)};
            // Taken while the dialog is still open, to show that the model is changed by the first
            // OK and not by the closing.
            applied = BoundsOf(s.model());
            // Enter, not a click: a click on OK would take the focus from Xmin, whose report then rewrites
            // the other three from it before OK reads them.
            if (secondOk)
                Press(Qt::Key_Return);
            else
                Click(d, 2);
        });
        s.window->action(cmd::Scale)->trigger();
        QVERIFY(stayedOpen);
        // Xmin := -Xmax, and Ymin = Ymax = 0 widened to 0..1 then made symmetric.
        QCOMPARE(shown, QStringList({"-5.00", "-1.00", "5.00", "1.00"}));
        QCOMPARE(applied.xmin, -5.0);
        QCOMPARE(applied.xmax, 5.0);
        QCOMPARE(applied.ymin, -1.0);
        // Closed by OK or by Cancel, the corrected bounds stay in force.
        QCOMPARE(s.model().bounds.xmin, -5.0);
        QCOMPARE(s.model().bounds.ymax, 1.0);
        QVERIFY(!QApplication::activeModalWidget());
    }
}

// Bounds that would break the arithmetic are refused in two steps: first a single value that is
// infinite, then two finite values whose difference is.
void ValueDialogsTest::scaleRefusesBoundsThatAreNotFinite() {
    DialogShell s;
    const Bounds before = BoundsOf(s.model());
    bool stayedOpen = false;
    QString xminShown;
    OnNextDialog([&](QDialog* d) {
        // Too large for a double, so it reads as minus infinity.
        Paste("-1e999");
        Press(Qt::Key_Return);
        stayedOpen = d->isVisible();
        xminShown = FieldText(d, 101);
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::Scale)->trigger();
    QVERIFY(stayedOpen);
    // The refused text is replaced by the bound in force, which is -15 in a new model.
    QCOMPARE(xminShown, QString("-15.00"));
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.messages.boxes[0].text, std::string("Xmin must be a finite number."));
    QCOMPARE(s.messages.boxes[0].icon, MessageIcon::Stop);
    QCOMPARE(s.model().bounds.xmin, before.xmin);
    QCOMPARE(s.model().bounds.xmax, before.xmax);

    // Finite bounds whose width overflows are turned down too, showing the bounds in force again.
    QStringList shown;
    OnNextDialog([&](QDialog* d) {
        // Both values fit a double, whose largest is about 1.8e308, but the width of 2e308 does
        // not.
        Paste("-1e308");
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        Paste("1e308");
        Press(Qt::Key_Return);
        stayedOpen = d->isVisible();
        shown = {FieldText(d, 101), FieldText(d, 102), FieldText(d, 103), FieldText(d, 104)};
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::Scale)->trigger();
    QVERIFY(stayedOpen);
    QCOMPARE(shown, QStringList({"-15.00", "-10.00", "15.00", "10.00"}));
    // The same window is used for both dialogs and its list of messages keeps growing, so 2 means
    // one box per refusal.
    QCOMPARE(s.messages.boxes.size(), std::size_t(2));
    QCOMPARE(s.model().bounds.xmax, before.xmax);
}

// Steps entered as negative numbers are stored without their sign: -0.5 becomes 0.5 and -3 becomes
// 3.
void ValueDialogsTest::plotParametersStoreAbsoluteValues() {
    DialogShell s;
    // A negative core radius can only come from a workfile; the dialog makes it positive unseen.
    QTemporaryDir dir;
    const std::string path = dir.filePath("core.xyb").toStdString();
    FlowModel saved;
    saved.coreRadius = -0.1;
    saved.plot = {0.25, 1.5, 0.75};
    (void)AppendSingularity(saved.table, Source, 1.0, 1.0, 1.0);
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(path, saved, quiet)), 1);
    // The Open command takes this path where a user would pick a file.
    s.files.next = path;
    s.window->command(cmd::Open);
    // Loading keeps the minus sign, so the change to 0.1 checked at the end can only come from the
    // dialog.
    QCOMPARE(s.model().coreRadius, -0.1);

    QStringList shown;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Plot Parameters"));
        shown = {FieldText(d, 101), FieldText(d, 102), FieldText(d, 103)};
        QCOMPARE(FocusName(), QString("101"));
        // Replaces the old value without Ctrl+A because the first field opens selected.
        Type("-0.5");
        Press(Qt::Key_Tab);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("-3");
        Press(Qt::Key_Tab);
        Press(Qt::Key_A, Qt::ControlModifier);
        Type("oops");
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::PlotParameters)->trigger();
    QCOMPARE(shown, QStringList({"0.25000", "1.50000", "0.75000"}));
    QCOMPARE(s.model().plot.dt, 0.5);
    QCOMPARE(s.model().plot.dx, 3.0);
    // Text that is not a number reads as 0.
    QCOMPARE(s.model().plot.dy, 0.0);
    QCOMPARE(s.model().coreRadius, 0.1);
}

// 1e400 reads as infinity. OK must then show one message, keep the dialog open and put the old dx
// of 2 back in its field.
void ValueDialogsTest::plotParametersRefuseAnInfiniteStep() {
    DialogShell s;
    bool stayedOpen = false;
    QString shown;
    OnNextDialog([&](QDialog* d) {
        Press(Qt::Key_Tab);
        Paste("1e400");
        Click(d, 1);
        stayedOpen = d->isVisible();
        shown = FieldText(d, 102);
        Click(d, 2);
    });
    s.window->action(cmd::PlotParameters)->trigger();
    QVERIFY(stayedOpen);
    QCOMPARE(shown, QString("2.00000"));
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.model().plot.dx, 2.0);
}

void ValueDialogsTest::plotParametersReadNineteenCharacters() {
    DialogShell s;
    OnNextDialog([&](QDialog*) {
        // Twenty characters: the twentieth, a 2, is not read, so the field holds 1, not 12.
        Paste("00000000000000000012");
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::PlotParameters)->trigger();
    QCOMPARE(s.model().plot.dt, 1.0);
}

void ValueDialogsTest::drawOptionsFlipAtOnceAndCancelKeepsIt() {
    DialogShell s;
    // One option is turned off beforehand so that the marks show which box belongs to it: the
    // third, 103.
    s.model().drawOptions.topToBottom = 0;
    // Starts at -1, which is neither on nor off, so a handler that never ran cannot pass for an
    // option switched off.
    std::int16_t duringAround = -1;
    QList<bool> marks;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Draw Options"));
        for (int id = 101; id <= 105; ++id)
            marks << Control<QCheckBox>(d, id)->isChecked();
        Click(d, 105);
        // Read before the dialog closes: a click writes straight to the model, with no working
        // copy, so Escape has nothing to undo.
        duringAround = s.model().drawOptions.aroundSingularity;
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::DrawOptions)->trigger();
    QCOMPARE(marks, QList<bool>({true, true, false, true, true}));
    QCOMPARE(int(duringAround), 0);
    QCOMPARE(int(s.model().drawOptions.aroundSingularity), 0);

    // The keyboard: Space flips the focused box; "All" turns every family on.
    bool allMarked = false;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(FocusName(), QString("101"));
        Press(Qt::Key_Space);
        QCOMPARE(int(s.model().drawOptions.leftToRight), 0);
        // At this point leftToRight, topToBottom and aroundSingularity are all 0, the last two
        // left over from the first dialog. "All" therefore has three boxes to turn on, not just
        // one.
        Click(d, 106);
        allMarked = true;
        for (int id = 101; id <= 105; ++id)
            allMarked = allMarked && Control<QCheckBox>(d, id)->isChecked();
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::DrawOptions)->trigger();
    QVERIFY(allMarked);
    const DrawOptions& o = s.model().drawOptions;
    QCOMPARE(QList<int>({o.leftToRight, o.rightToLeft, o.topToBottom, o.bottomToTop, o.aroundSingularity}),
             QList<int>({1, 1, 1, 1, 1}));
}

// Unlike the draw options, picked colours stay in the dialog until OK: Cancel drops them and OK
// writes them to the model.
void ValueDialogsTest::colorsPickIntoAWorkingCopy() {
    DialogShell s;
    const DrawColors before = s.model().drawColors;
    QRgb painted = 0;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Colors"));
        Click(d, 205);
        // The swatch shows the working colour at once.
        auto* swatch = Control(d, 205);
        // The middle pixel, to stay clear of a border around the swatch.
        painted = swatch->grab().toImage().pixel(swatch->width() / 2, swatch->height() / 2);
        Click(d, 2);
    });
    s.window->action(cmd::Colors)->trigger();
    // One entry means the chooser was opened once, and it started from the current graph colour.
    QCOMPARE(s.chooserSaw, std::vector<ColorRef>({before.graph}));
    // The mask drops the alpha byte so that only red, green and blue are compared.
    QCOMPARE(painted & 0xFFFFFF, QColor(0x56, 0x34, 0x12).rgb() & 0xFFFFFF);
    QCOMPARE(s.model().drawColors.graph, before.graph);

    // Space on the focused first swatch picks too; OK copies the working colours back.
    s.nextColour = 0x00AA00;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(FocusName(), QString("201"));
        Press(Qt::Key_Space);
        Click(d, 205);
        Press(Qt::Key_Return);
    });
    // Opened through the window's button this time, which must lead to the same dialog as the menu
    // command.
    QTest::mouseClick(s.window->button(cmd::ColorsButton), Qt::LeftButton);
    QCOMPARE(s.model().drawColors.flowLines, ColorRef(0x00AA00));
    QCOMPARE(s.model().drawColors.graph, ColorRef(0x00AA00));
    // The two colours that were not picked must come back from the working copy unchanged.
    QCOMPARE(s.model().drawColors.aroundSingularity, before.aroundSingularity);
    QCOMPARE(s.model().drawColors.speedVectors, before.speedVectors);
}

void ValueDialogsTest::colorBlockSize_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("typedWidth"); // empty: leave as shown
    QTest::addColumn<int>("newWidth");
    QTest::newRow("plain") << 3 << "3"
                           << "7" << 7;
    // Four characters are read, so 12345 becomes 1234.
    QTest::newRow("four characters read") << 3 << "3"
                                          << "12345" << 1234;
    QTest::newRow("letters read 0") << 3 << "3"
                                    << "abc" << 0;
    QTest::newRow("negative") << 3 << "3"
                              << "-1" << -1;
    // A stored -1 is shown as its unsigned 16-bit value, 65535. Reading four characters of that
    // would store 6553, so a field whose text has not changed must leave the value alone.
    QTest::newRow("negative shown unsigned, kept") << -1 << "65535"
                                                   << "" << -1;
    // What counts is whether the text differs, not whether the user typed: entering the same 65535
    // again also keeps -1.
    QTest::newRow("same text retyped, kept") << -1 << "65535"
                                             << "65535" << -1;
    QTest::newRow("five digits typed") << 3 << "3"
                                       << "40000" << 4000;
}

void ValueDialogsTest::colorBlockSize() {
    QFETCH(int, width);
    QFETCH(QString, shownWidth);
    QFETCH(QString, typedWidth);
    QFETCH(int, newWidth);
    DialogShell s;
    // The height of 5 differs from the default of 3, so the last check shows that a change of
    // width leaves the height alone.
    s.model().colorBlockSize = {std::int16_t(width), 5};
    QString shown;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Color Block Size"));
        shown = FieldText(d, 101);
        if (!typedWidth.isEmpty()) Type(typedWidth);
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::BrushSize)->trigger();
    QCOMPARE(shown, shownWidth);
    QCOMPARE(int(s.model().colorBlockSize.width), newWidth);
    QCOMPARE(int(s.model().colorBlockSize.height), 5);
}

// Both fields are edited before Cancel, and both must keep the default of 3.
void ValueDialogsTest::colorBlockSizeCancelChangesNothing() {
    DialogShell s;
    OnNextDialog([&](QDialog* d) {
        Type("9");
        Press(Qt::Key_Tab);
        Type("9");
        Click(d, 2);
    });
    s.window->action(cmd::BrushSize)->trigger();
    QCOMPARE(int(s.model().colorBlockSize.width), 3);
    QCOMPARE(int(s.model().colorBlockSize.height), 3);
}

// The dialog checks only that the number fits 32 bits, so 0 and negative counts are accepted. The
// refused rows expect 1000, the count in force before.
void ValueDialogsTest::circulationPoints_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("points");
    QTest::newRow("plain") << "2500" << true << 2500;
    QTest::newRow("letters read 0") << "many" << true << 0;
    QTest::newRow("negative accepted") << "-4" << true << -4;
    QTest::newRow("beyond 32 bits refused") << "99999999999" << false << 1000;
    // The text has 25 digits; the 24 that are read still lie far outside 32 bits.
    QTest::newRow("cut at 24 still beyond") << "1234567890123456789012345" << false << 1000;
}

void ValueDialogsTest::circulationPoints() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, points);
    DialogShell s;
    QString shown, shownAfter;
    bool stayedOpen = false;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Circulation"));
        shown = FieldText(d, 101);
        Type(typed);
        Press(Qt::Key_Return);
        stayedOpen = d->isVisible();
        // Compared only for refused rows, where the field must have gone back to the old count.
        shownAfter = FieldText(d, 101);
        // Cancel ends the refused case; it changes nothing.
        if (stayedOpen) Press(Qt::Key_Escape);
    });
    s.window->action(cmd::CirculationPoints)->trigger();
    QCOMPARE(shown, QString("1000"));
    QCOMPARE(stayedOpen, !accepted);
    QCOMPARE(s.messages.boxes.size(), std::size_t(accepted ? 0 : 1));
    if (!accepted) QCOMPARE(shownAfter, QString("1000"));
    // The count is kept by the window's shell, not by the model.
    QCOMPARE(int(s.window->shell().circulationPointCount), points);
}

// Asks for the box again while it is open, then once more after it has closed, to show that the
// limit of one ends with the box.
void ValueDialogsTest::aboutIsOneBorderedBoxAtATime() {
    DialogShell s;
    // -1 cannot be a real count, so a handler that never ran fails the check.
    int boxesWhileOpen = -1;
    QString text;
    bool frameless = false;
    OnNextDialog<AboutBox>([&](AboutBox* box) {
        text = box->findChild<QLabel*>("101")->text();
        frameless = box->windowFlags().testFlag(Qt::FramelessWindowHint);
        // A second request while the box is open shows nothing new.
        s.window->command(cmd::About);
        // Counts the boxes among the window's children; a second one would make it 2. The box must
        // also still be visible, so the repeated request may not close it either.
        boxesWhileOpen = int(s.window->findChildren<AboutBox*>().size());
        QVERIFY(box->isVisible());
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::About)->trigger();
    QCOMPARE(text, QString("Velkora V 1.1"));
    QVERIFY(frameless);
    QCOMPARE(boxesWhileOpen, 1);
    // Closed, it opens again; its Ok (Enter) ends it.
    bool reopened = false;
    OnNextDialog<AboutBox>([&](AboutBox* box) {
        reopened = box->isVisible();
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::About)->trigger();
    QVERIFY(reopened);
}

QTEST_MAIN(ValueDialogsTest)
#include "value_dialogs_test.moc"
