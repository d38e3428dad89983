// SPDX-License-Identifier: MIT
// The Singularities List and Edit Singularity dialogs, opened through the menu and with Ctrl+click on the
// real main window, driven as a user drives them and checked against the singularity table.

#include <QFontMetrics>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>

#include "dialog_driver.h"
#include "dialogs/singularity_edit_dialog.h"
#include "dialogs/singularity_list_dialog.h"
#include "document/tool_state.h"
#include "platform/string_table.h"

using namespace velkora;
using namespace velkora::test;

namespace {

/// Three records: a source, a vortex and a dipole, in this order.
void FillThree(FlowModel& m) {
    (void)AppendSingularity(m.table, Source, 1.5, -2.0, -1.0);
    (void)AppendSingularity(m.table, Vortex, -3.25, 4.0, 2.5);
    (void)AppendSingularity(m.table, Dipole, 6.0, 0.5, 10.0);
}

// Control 101 is the row list in the list dialog but the intensity field in the edit dialog, so
// this must be given the list dialog.
QListWidget* List(QDialog* d) {
    return Control<QListWidget>(d, 101);
}

// Walks the rows from the top, so the result is in ascending order whatever the order of the
// clicks and can be compared with a plain list such as {0, 2}.
QList<int> SelectedRows(QListWidget* list) {
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows << i;
    return rows;
}

// Copies the texts out, so they can still be compared after the dialog and its items are gone.
QStringList Rows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

/// Clicks a row, with Ctrl to add it to the selection.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the list widget.
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
}

} // namespace

// Each slot builds its own window and table, and registers the callback for a dialog before the
// action that opens it, because the action returns after the dialog has closed. Callbacks mostly
// copy what they see into locals that are checked afterwards, since a failing check inside a
// lambda leaves just the lambda. Controls go by number. In the list dialog 200 is Edit, 201 Add,
// 202 Copy, 203 Cut and 204 Paste; in the edit dialog 101 is the intensity, 102 x, 103 y, and 301
// and 302 choose source and vortex.
class SingularityDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    void rowFormat_data();
    void rowFormat();
    void listShowsTheTableWithTheFirstRowSelected();
    void editRunsOverTheSelectedRowsAndStopsAtCancel();
    void editOverTwoRowsInOrder();
    void nothingToEditOnAnEmptyTable();
    void addThenCancelChangesNothing();
    void addThenOkAppendsASinkAtTheOrigin();
    void addOnAFullTableIsRefused();
    void copyCutAndPaste();
    void pastePastTheCapacityIsRefused();
    void deleteKeyCutsWithoutTouchingTheClipboard();
    void doubleClickOnARowEditsIt();
    void ctrlClickEditRoundsToTwoDecimals();
    void changingTheKindKeepsPositionAndIntensity();
    void editRefusesAValueThatIsNotFinite();
};

// The expected texts fix the layout: the kind right-aligned in seven columns, each coordinate in
// seven columns with two decimals, and the intensity with four decimals and a blank where a minus
// would stand. So -123.456 shows as -123.46, 0.004 as 0.00, and 12.5 as 12.5000 after an extra
// blank.
void SingularityDialogsTest::rowFormat_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("q");
    QTest::addColumn<QString>("row");
    QTest::newRow("source") << 301 << 1.5 << -2.0 << -1.0 << " Source @(   1.50,  -2.00) Intensity = -1.0000";
    QTest::newRow("vortex") << 302 << -123.456 << 0.004 << 12.5
                            << " Vortex @(-123.46,   0.00) Intensity =  12.5000";
    // 1000.00 just fills its seven columns, and 0.00005 rounds up to 0.0001.
    QTest::newRow("dipole") << 303 << 0.0 << 1000.0 << 0.00005
                            << " Dipole @(   0.00, 1000.00) Intensity =  0.0001";
    // A kind without a name is shown as its number, padded to the same seven columns, so the rest
    // of the row stays in line.
    QTest::newRow("kind from a file")
        << 307 << 1.0 << 1.0 << 1.0 << "    307 @(   1.00,   1.00) Intensity =  1.0000";
}

void SingularityDialogsTest::rowFormat() {
    QFETCH(int, kind);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, q);
    QFETCH(QString, row);
    Singularity s;
    s.kind = std::int16_t(kind);
    s.x = x;
    s.y = y;
    s.intensity = q;
    QCOMPARE(SingularityRow(s), row);
}

void SingularityDialogsTest::listShowsTheTableWithTheFirstRowSelected() {
    DialogShell s;
    FillThree(s.model());
    // Opening the list must ignore this mark: the selection expected below is row 0 alone, not {0,
    // 2} or {2}.
    s.model().table[2].listSelected = 1; // left over from an earlier opening
    QStringList rows;
    QList<int> selected;
    QSet<int> atColumns, intensityColumns;
    OnNextDialog([&](QDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Singularities List"));
        QCOMPARE(List(d)->selectionMode(), QAbstractItemView::ExtendedSelection);
        rows = Rows(List(d));
        selected = SelectedRows(List(d));
        // The columns line up: "@(" and "Intensity" start at the same pixel in every row.
        const QFontMetrics fm(List(d)->font());
        // Measures in pixels how wide the text before each column is. Sets drop duplicates, so
        // three rows that line up leave one width in each set, while a row that is off would add a
        // second one.
        for (int i = 0; i < List(d)->count(); ++i) {
            const QString row = List(d)->item(i)->text();
            atColumns << fm.horizontalAdvance(row.left(row.indexOf('@')));
            intensityColumns << fm.horizontalAdvance(row.left(row.indexOf("Intensity")));
        }
        Press(Qt::Key_Return);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].startsWith(" Source"));
    QVERIFY(rows[1].startsWith(" Vortex"));
    QVERIFY(rows[2].startsWith(" Dipole"));
    QCOMPARE(selected, QList<int>({0}));
    QCOMPARE(atColumns.size(), 1);
    QCOMPARE(intensityColumns.size(), 1);
}

void SingularityDialogsTest::editRunsOverTheSelectedRowsAndStopsAtCancel() {
    DialogShell s;
    FillThree(s.model());
    // A copy and not a reference, so it keeps the values from before the dialogs ran.
    const Singularity third = s.model().table[2];
    QString firstX;
    int editsOpened = 0;
    QList<int> selectedAfter;
    OnNextDialog([&](QDialog* list) {
        // Row 0 is selected from the opening, so adding row 2 with Ctrl makes the selection {0,
        // 2}.
        ClickRow(List(list), 2, Qt::ControlModifier);
        OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* edit) {
            ++editsOpened;
            firstX = FieldText(edit, 102);
            // Typed into the intensity field, which has the focus at the start. Cancel must drop
            // it, leaving record 0 at -1.0 and the modified flag at 0.
            Type("99");
            Press(Qt::Key_Escape);
            // Record 2 gets no dialog: the first Cancel ends the loop.
            OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
                // A dialog that opens all the same is counted and closed, so the failure shows as
                // a count of 2.
                ++editsOpened;
                e->done(0);
            });
        });
        Click(list, 200);
        // Read while the list is still open: a cancelled run must leave both rows selected.
        selectedAfter = SelectedRows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(editsOpened, 1);
    QCOMPARE(firstX, QString("1.50"));
    QCOMPARE(s.model().table[0].intensity, -1.0);
    QCOMPARE(s.model().table[2].x, third.x);
    QCOMPARE(s.model().table[2].intensity, third.intensity);
    QCOMPARE(selectedAfter, QList<int>({0, 2}));
    QCOMPARE(int(s.model().flowModified), 0);
}

void SingularityDialogsTest::editOverTwoRowsInOrder() {
    DialogShell s;
    FillThree(s.model());
    QStringList shownX;
    QPoint listAt, editAt;
    QStringList rowsAfter;
    OnNextDialog([&](QDialog* list) {
        ClickRow(List(list), 2, Qt::ControlModifier);
        auto edit = [&](SingularityEditDialog* e, const QString& q) {
            shownX << FieldText(e, 102);
            editAt = e->pos();
            // The intensity field has the focus when the dialog opens, so typing needs no Tab
            // first. The typed text replaces what was there: "4" gives 4.0, not a number joined to
            // the old -1.00.
            QCOMPARE(FocusName(), QString("101"));
            Type(q);
            Press(Qt::Key_Return);
        };
        OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
            // Registered before the first dialog is accepted, because the second one opens as soon
            // as the loop moves on to row 2.
            OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e2) { edit(e2, "-7"); });
            edit(e, "4");
        });
        listAt = list->pos();
        Click(list, 200);
        rowsAfter = Rows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    // The dialogs follow the row order and skip the vortex at -3.25, which was not selected.
    QCOMPARE(shownX, QStringList({"1.50", "6.00"}));
    QCOMPARE(s.model().table[0].intensity, 4.0);
    QCOMPARE(s.model().table[1].intensity, 2.5);
    QCOMPARE(s.model().table[2].intensity, -7.0);
    QCOMPARE(int(s.model().flowModified), 1);
    // The rows are rebuilt from the table.
    QVERIFY(rowsAfter[2].endsWith("Intensity = -7.0000"));
    // The edit dialog sits to the left of the list.
    QVERIFY2(editAt.x() < listAt.x(), qPrintable(QString("%1 vs %2").arg(editAt.x()).arg(listAt.x())));
}

void SingularityDialogsTest::nothingToEditOnAnEmptyTable() {
    DialogShell s;
    bool editOpened = false;
    OnNextDialog([&](QDialog* list) {
        QCOMPARE(List(list)->count(), 0);
        Click(list, 200);
        // The message box is recorded and answered at once, so the active modal widget should be
        // the list dialog, for which the cast gives null.
        editOpened = qobject_cast<SingularityEditDialog*>(QApplication::activeModalWidget()) != nullptr;
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QVERIFY(!editOpened);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.messages.boxes[0].text, std::string("Nothing to Edit."));
    QCOMPARE(s.messages.boxes[0].caption, std::string("Velkora"));
    QCOMPARE(s.messages.boxes[0].icon, MessageIcon::Stop);
}

void SingularityDialogsTest::addThenCancelChangesNothing() {
    DialogShell s;
    FillThree(s.model());
    QStringList before, after;
    QString shownQ;
    OnNextDialog([&](QDialog* list) {
        before = Rows(List(list));
        OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
            shownQ = FieldText(e, 101);
            // Changes the new record's intensity before cancelling, so the test shows that neither
            // the record nor the typed value reaches the table.
            Type("5");
            Click(e, 2);
        });
        Click(list, 201);
        after = Rows(List(list));
        Press(Qt::Key_Escape);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(shownQ, QString("-1.00"));
    QCOMPARE(after, before);
    QCOMPARE(int(s.model().table.count), 3);
    QCOMPARE(int(s.model().flowModified), 0);
}

void SingularityDialogsTest::addThenOkAppendsASinkAtTheOrigin() {
    DialogShell s;
    FillThree(s.model());
    QList<int> selected;
    QStringList shown;
    bool sourceChecked = false;
    OnNextDialog([&](QDialog* list) {
        // Makes the selection {0, 1} before adding. The new row 3 joins it, giving {0, 1, 3},
        // whereas a paste replaces the selection.
        ClickRow(List(list), 1, Qt::ControlModifier);
        OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
            shown = {FieldText(e, 101), FieldText(e, 102), FieldText(e, 103)};
            sourceChecked = Control<QRadioButton>(e, 301)->isChecked();
            Press(Qt::Key_Return);
        });
        Click(list, 201);
        selected = SelectedRows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(shown, QStringList({"-1.00", "0.00", "0.00"}));
    QVERIFY(sourceChecked);
    QCOMPARE(int(s.model().table.count), 4);
    const Singularity& added = s.model().table[3];
    QCOMPARE(int(added.kind), int(Source));
    QCOMPARE(added.x, 0.0);
    QCOMPARE(added.y, 0.0);
    // The kind is Source and the sign makes it a sink: the negative intensity is the default the
    // dialog offered.
    QCOMPARE(added.intensity, -1.0);
    QCOMPARE(selected, QList<int>({0, 1, 3}));
    QCOMPARE(int(s.model().flowModified), 1);
}

void SingularityDialogsTest::addOnAFullTableIsRefused() {
    DialogShell s;
    // Fills the table to its last place, so Add has to refuse before it shows an edit dialog.
    for (int i = 0; i < SingularityCapacity; ++i)
        (void)AppendSingularity(s.model().table, Vortex, i, 1.0, 1.0);
    bool editOpened = false;
    OnNextDialog([&](QDialog* list) {
        Click(list, 201);
        editOpened = qobject_cast<SingularityEditDialog*>(QApplication::activeModalWidget()) != nullptr;
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QVERIFY(!editOpened);
    QCOMPARE(int(s.model().table.count), SingularityCapacity);
    QCOMPARE(s.lastBoxText(), std::string(LoadString(StringId::TooManySingularities)));
}

void SingularityDialogsTest::copyCutAndPaste() {
    DialogShell s;
    FillThree(s.model());
    // The row texts are taken before the cut, because afterwards the vortex moves up to index 0
    // and the other two records are gone.
    const QString sourceRow = SingularityRow(s.model().table[0]);
    const QString dipoleRow = SingularityRow(s.model().table[2]);
    QStringList afterCut, afterPaste;
    QList<int> selectedAfterPaste;
    OnNextDialog([&](QDialog* list) {
        ClickRow(List(list), 2, Qt::ControlModifier);
        Click(list, 203);
        afterCut = Rows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    // The clipboard holds one row text per line in table order, with no line break at the end.
    QCOMPARE(QApplication::clipboard()->text(), sourceRow + "\n" + dipoleRow);
    QCOMPARE(afterCut.size(), 1);
    QVERIFY(afterCut[0].startsWith(" Vortex"));
    QCOMPARE(int(s.model().table.count), 1);
    QCOMPARE(int(s.model().flowModified), 1);

    // The copied records outlive the dialog: a later opening pastes them behind the last record.
    OnNextDialog([&](QDialog* list) {
        Click(list, 204);
        Click(list, 202); // copies the pasted rows, now the selection
        Click(list, 204);
        afterPaste = Rows(List(list));
        selectedAfterPaste = SelectedRows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(afterPaste.size(), 5);
    QCOMPARE(afterPaste[1], sourceRow);
    QCOMPARE(afterPaste[2], dipoleRow);
    QCOMPARE(afterPaste[3], sourceRow);
    QCOMPARE(afterPaste[4], dipoleRow);
    // The second paste shows what the first one selected. Copy took rows 1 and 2, which makes 1 +
    // 2 + 2 = 5 rows. Had the selection stayed on the vortex in row 0, one row would have been
    // added and the list would hold 4.
    QCOMPARE(selectedAfterPaste, QList<int>({3, 4}));
    QCOMPARE(int(s.model().table[4].kind), int(Dipole));
    QCOMPARE(s.model().table[4].intensity, 10.0);
}

void SingularityDialogsTest::deleteKeyCutsWithoutTouchingTheClipboard() {
    DialogShell s;
    FillThree(s.model());
    const QString vortexRow = SingularityRow(s.model().table[1]);
    QStringList afterDelete, afterPaste;
    OnNextDialog([&](QDialog* list) {
        ClickRow(List(list), 1);
        Click(list, 202); // the vortex is what was copied
        ClickRow(List(list), 0);
        // The plain click before this drops the vortex from the selection and Ctrl adds the
        // dipole, so Delete removes rows 0 and 2.
        ClickRow(List(list), 2, Qt::ControlModifier);
        QTest::keyClick(List(list), Qt::Key_Delete);
        afterDelete = Rows(List(list));
        Click(list, 204);
        afterPaste = Rows(List(list));
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(afterDelete, QStringList({vortexRow}));
    // Paste still brings what Copy took, and the desktop's clipboard still holds it.
    QCOMPARE(afterPaste, QStringList({vortexRow, vortexRow}));
    QCOMPARE(QApplication::clipboard()->text(), vortexRow);
    QCOMPARE(int(s.model().table.count), 2);
    QCOMPARE(int(s.model().flowModified), 1);
    // Each is a step of its own: the delete is taken back as a cut.
    QCOMPARE(s.window->action(cmd::Undo)->text(), QString("&Undo List Paste\tCtrl+Z"));
    // Takes back the paste, which brings the delete to the top of the undo steps, under the name
    // of a cut.
    s.window->command(cmd::Undo);
    QCOMPARE(s.window->action(cmd::Undo)->text(), QString("&Undo List Cut\tCtrl+Z"));
}

void SingularityDialogsTest::doubleClickOnARowEditsIt() {
    DialogShell s;
    FillThree(s.model());
    QStringList shownX;
    OnNextDialog([&](QDialog* list) {
        OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* edit) {
            shownX << FieldText(edit, 102);
            // Tab moves from the intensity to x, and Ctrl+A selects the old 6.00 so that the typed
            // number replaces it.
            Press(Qt::Key_Tab);
            Press(Qt::Key_A, Qt::ControlModifier);
            Type("-7.25");
            Press(Qt::Key_Return);
            // Only the row clicked is edited.
            OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
                shownX << FieldText(e, 102);
                e->done(0);
            });
        });
        const QRect r = List(list)->visualItemRect(List(list)->item(2));
        ClickRow(List(list), 2); // the first click of the two
        QTest::mouseDClick(List(list)->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    // A second dialog would have added another entry here. Row 0, selected when the list opened,
    // must not be edited.
    QCOMPARE(shownX, QStringList({"6.00"}));
    QCOMPARE(s.model().table[2].x, -7.25);
    QCOMPARE(s.model().table[0].x, 1.5);
}

void SingularityDialogsTest::pastePastTheCapacityIsRefused() {
    DialogShell s;
    FillThree(s.model());
    OnNextDialog([&](QDialog* list) {
        // Shift extends the selection from row 0, selected at the opening, down to row 1, so Copy
        // takes two records.
        ClickRow(List(list), 1, Qt::ShiftModifier); // rows 0 and 1
        Click(list, 202);
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    // Leaves one free place for two copied records. The paste must be refused as a whole: the
    // count stays at capacity - 1, so not even the record that would fit is added. It also relies
    // on the copied records outliving the first dialog.
    while (s.model().table.count < SingularityCapacity - 1)
        (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    OnNextDialog([&](QDialog* list) {
        Click(list, 204);
        Click(list, 1);
    });
    s.window->action(cmd::SingularityList)->trigger();
    QCOMPARE(int(s.model().table.count), SingularityCapacity - 1);
    QCOMPARE(s.lastBoxText(), std::string(LoadString(StringId::TooManySingularities)));
}

void SingularityDialogsTest::ctrlClickEditRoundsToTwoDecimals() {
    DialogShell s;
    (void)AppendSingularity(s.model().table, Source, 1.234, 2.0, 0.0005);
    // In insert mode, Ctrl+click on an existing singularity opens the edit dialog for it.
    s.window->action(cmd::InsertMode)->trigger();
    QStringList shown;
    OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
        QCOMPARE(e->windowTitle(), QString("Edit Singularity"));
        shown = {FieldText(e, 101), FieldText(e, 102), FieldText(e, 103)};
        // Accepting without typing still writes the fields back, and they hold two decimals. So
        // 1.234 becomes 1.23, the intensity 0.0005 becomes 0.0, and the flow counts as modified.
        Press(Qt::Key_Return);
    });
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(1.234, 2.0));
    QCOMPARE(shown, QStringList({"0.00", "1.23", "2.00"}));
    QCOMPARE(s.model().table[0].x, 1.23);
    QCOMPARE(s.model().table[0].intensity, 0.0);
    // The click edits the record under the pointer and adds none.
    QCOMPARE(int(s.model().table.count), 1);
    QCOMPARE(int(s.model().flowModified), 1);
}

void SingularityDialogsTest::changingTheKindKeepsPositionAndIntensity() {
    DialogShell s;
    (void)AppendSingularity(s.model().table, Source, 3.0, -4.0, 2.0);
    s.window->action(cmd::InsertMode)->trigger();
    OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
        QVERIFY(Control<QRadioButton>(e, 301)->isChecked());
        // Switches from source to vortex and leaves the three number fields alone. The values 3,
        // -4 and 2 are exact at two decimals, so the rounding on OK cannot hide a change made by
        // the switch.
        Click(e, 302);
        Click(e, 1);
    });
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(3.0, -4.0));
    const Singularity& r = s.model().table[0];
    QCOMPARE(int(r.kind), int(Vortex));
    QCOMPARE(r.x, 3.0);
    QCOMPARE(r.y, -4.0);
    QCOMPARE(r.intensity, 2.0);
}

void SingularityDialogsTest::editRefusesAValueThatIsNotFinite() {
    DialogShell s;
    (void)AppendSingularity(s.model().table, Dipole, 3.0, -4.0, 2.0);
    s.window->action(cmd::InsertMode)->trigger();
    bool stayedOpen = false;
    QString shownAgain;
    OnNextDialog<SingularityEditDialog>([&](SingularityEditDialog* e) {
        Press(Qt::Key_Tab);
        // -2e308 lies beyond the range of a double, about 1.8e308 either way, so it cannot be read
        // as a finite number.
        Paste("-2e308x");
        Press(Qt::Key_Return);
        // Checked right after Return: a refused value must leave the dialog open, with the x field
        // back at the record's 3.00 and one message box shown.
        stayedOpen = e->isVisible();
        shownAgain = FieldText(e, 102);
        Press(Qt::Key_Escape);
    });
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(3.0, -4.0));
    QVERIFY(stayedOpen);
    QCOMPARE(shownAgain, QString("3.00"));
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.model().table[0].x, 3.0);
    // After the refusal and the Cancel, the flow must not count as modified.
    QCOMPARE(int(s.model().flowModified), 0);
}

QTEST_MAIN(SingularityDialogsTest)
#include "singularity_dialogs_test.moc"
