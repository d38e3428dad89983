// SPDX-License-Identifier: MIT
// The palette editor and the colour choice driven as a user drives them: clicks in the grid, the ten
// buttons, the file dialogs answered by script, and the editor opened from the real main window, checked
// against the live palette, the settings file and what the grid and the colour scale show.

#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "app/color_scale_window.h"
#include "app/composition.h"
#include "app/gui/shell_fixture.h"
#include "gui/face_button.h"
#include "palette/colour_scale.h"
#include "palette/gui/palette_editor.h"
#include "palette/palette_file.h"
#include "platform/qt/painter_surface.h"
#include "platform/recording_surface.h"
#include "platform/settings_file.h"

using namespace velkora;
using namespace velkora::test;

namespace {

/// Answers the file dialogs with a scripted path (cancels when empty) and records how each was asked.
class RecordingFiles final : public FileChooser {
  public:
    struct Ask {
        QString title, description, pattern, dir;
        std::string preset;
    };
    bool AskOpenFileName(QWidget*, const QString& title, const QString& description, const QString& pattern,
                         const QString& dir, std::string& path) override {
        return answer(title, description, pattern, dir, path);
    }
    bool AskSaveFileName(QWidget*, const QString& title, const QString& description, const QString& pattern,
                         const QString& dir, std::string& path) override {
        return answer(title, description, pattern, dir, path);
    }
    // Holds the answer for one dialog. It is cleared when used, so a second dialog without a new
    // path counts as cancelled.
    std::string next;
    std::vector<Ask> asks;

  private:
    bool answer(const QString& title, const QString& description, const QString& pattern, const QString& dir,
                std::string& path) {
        // The request is recorded before the cancel check, so cancelled dialogs are counted too.
        // At this point path still holds what the caller passed in, which becomes the preset.
        asks.push_back({title, description, pattern, dir, path});
        if (next.empty()) return false;
        path = std::exchange(next, std::string());
        return true;
    }
};

/// A colour choice that answers by script and records what it was offered.
struct ScriptedChooser {
    // Stays in force for all later choices until a test changes it, unlike the path in
    // RecordingFiles. An empty optional plays the user cancelling.
    std::optional<ColorRef> answer;
    std::vector<ColorRef> initials;
    std::vector<QWidget*> owners;
    CustomColors lastCustom{};
    ColorChooser chooser() {
        // The returned function keeps a pointer to this object, so the object must stay in place
        // for as long as an editor holds the function.
        return [this](QWidget* owner, ColorRef initial, const CustomColors& custom) {
            initials.push_back(initial);
            owners.push_back(owner);
            lastCustom = custom;
            return answer;
        };
    }
};

/// Counts the paint events of a widget and the area they covered.
class PaintSpy final : public QObject {
  public:
    // The filter sees events from now on. Tests let pending repaints run before they create the
    // spy or call reset(), otherwise older paints would be counted as the result of the step under
    // test.
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    // Returning false passes the event on, so the widget still paints as usual while it is being
    // watched.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++count;
            // Regions are added up over several paint events, because one action may repaint its
            // cells in more than one event.
            painted += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
    void reset() {
        count = 0;
        painted = QRegion();
    }
    int count = 0;
    QRegion painted;
};

/// A palette whose entries all differ, so that any change shows.
ColorPalette Distinct() {
    // Red equals the index, which alone makes the entries differ. Entry 37, for example, is red
    // 37, green 3 (259 cut to eight bits) and blue 218.
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(i, (i * 7) & 0xFF, 255 - i);
    return p;
}

// The right and bottom of a PixelRect lie just outside the cell, while QRect takes a width and
// height, hence the subtractions. The result is in the grid's own coordinates and serves for
// clicks, pixels and repaint regions alike.
QRect CellRect(int i) {
    const PixelRect r = PaletteCellRect(i);
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QPoint CellCentre(int i) {
    return CellRect(i).center();
}

// qRgb sets the alpha to 255, as pixel() does for an RGB32 image, so the result compares directly
// with a pixel read from a grabbed picture.
QRgb Rgb(ColorRef c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

/// The grid as it looks now, painted afresh.
QImage GridImage(PaletteEditor& e) {
    // grab() makes the widget paint, and a PaintSpy on the grid would count that. Tests therefore
    // check the spy before they take a picture.
    return e.grid()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// Saves a picture for the closing note when VELKORA_SHOT_DIR names a folder.
void SaveShot(const QImage& image, const char* name) {
    // Without the variable nothing is written. QVERIFY in a helper returns from the helper alone:
    // the test is marked as failed but its caller carries on.
    const QString dir = qEnvironmentVariable("VELKORA_SHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(image.save(dir + "/" + name + ".png"));
}

/// The editor on its own, shown offscreen, over a temporary settings file.
struct Editor {
    // The order of the members matters. The editor is declared last and so destroyed first, while
    // the state, marks, messages and files it was given still exist; the temporary folder goes
    // last of all.
    QTemporaryDir dir;
    PaletteState state;
    PaletteMarks marks;
    RecordingMessages messages;
    RecordingFiles files;
    ScriptedChooser colours;
    bool scaleRepainted = false;
    std::unique_ptr<PaletteEditor> editor;

    Editor() {
        // The palette and its name must be set before open(), since the editor shows the name as
        // it stands when it is created.
        state.colors = Distinct();
        state.currentPaletteName = "/start/SYSTEM.PAL";
        open();
    }
    // May be called again to play closing and reopening. It builds a new editor over the same
    // state and marks, so whatever survives must have been kept there and not in the dialog.
    void open() {
        PaletteEditorServices s;
        s.messages = &messages;
        s.files = &files;
        s.chooseColor = colours.chooser();
        s.settingsFile = settings();
        s.defaultPaletteDir = path("PAL");
        s.repaintScale = [this] { scaleRepainted = true; };
        editor = std::make_unique<PaletteEditor>(state, marks, s);
        // Shown with show() and not run modally, so control returns to the test, which can then
        // send clicks one by one.
        editor->show();
        (void)QTest::qWaitForWindowExposed(editor.get());
    }
    [[nodiscard]] std::filesystem::path settings() const { return path("VELKORA.INI"); }
    [[nodiscard]] std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    void click(int cell) const { QTest::mouseClick(editor->grid(), Qt::LeftButton, {}, CellCentre(cell)); }
    void press(int button) const { QTest::mouseClick(editor->button(button), Qt::LeftButton); }
    /// Writes a palette file whose entries are all one colour, of n bytes.
    void writePalette(const char* name, ColorRef c, std::size_t n = PaletteFileBytes) const {
        QFile f(QString::fromStdString(path(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The four bytes of the colour are written lowest first and repeated, so each group of
        // four makes one entry. A length of 1000 bytes gives 250 whole entries.
        for (std::size_t i = 0; i < n; ++i)
            f.putChar(static_cast<char>((c >> (8 * (i % 4))) & 0xFF));
    }
};

/// Acts on the palette editor once it runs modally, then the act closes it. Observations are made inside
/// and compared after the editor has returned, so that a failed check never leaves a dialog open.
void WhenEditorOpens(std::function<void(PaletteEditor&)> act, int tries = 300) {
    // Must be called before the editor is opened, because opening blocks until it closes; the
    // timer then fires inside the dialog's own event loop. If no editor is up yet it tries again
    // every 10 ms, about three seconds in all, and then gives up without running the act.
    QTimer::singleShot(10, [act = std::move(act), tries]() mutable {
        if (auto* e = qobject_cast<PaletteEditor*>(QApplication::activeModalWidget())) {
            act(*e);
            // Closes the editor if the act left it open; otherwise the call that opened it would
            // not return and the test would hang.
            if (e->isVisible()) e->command(PaletteEditor::Cancel);
        } else if (tries > 0) {
            WhenEditorOpens(std::move(act), tries - 1);
        }
    });
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. The class has no data members; the tests build their own fixtures, so
// palettes and marks do not carry over from one to the next.
class PaletteEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void pickColorOverwritesOnlyAConfirmedChoice();
    void customColoursComeFromTheSystemPaletteOrVga();
    void colourDialogStartsFromTheColourWithTheCustomColours();
    void editorShowsItsControlsAndThePalettePath();
    void pathTextKeepsTheFileNameInView_data();
    void pathTextKeepsTheFileNameInView();
    void clickSelectsAndRepaintsOnlyTwoCells();
    void doubleClickAndColorChooseTheSelectedCellsColour();
    void markersShadeAndInvertThroughTheButtons();
    void marksSurviveClosingAndReopening();
    void saveThenDefaultStoresTheLastLoadedPath();
    void defaultWithoutAPaletteWritesAnEmptyValue();
    void loadRepaintsTheGridWhateverTheResult_data();
    void loadRepaintsTheGridWhateverTheResult();
    void failedSaveIsReportedAndShowsNoPath();
    void saveStartsWhereTheUserCanWrite();
    void menuButtonAndKeyOpenTheEditor_data();
    void menuButtonAndKeyOpenTheEditor();
    void cancelKeepsEditsAndOnlyOkRepaintsTheScale();
    void colourMapAndScaleUseTheEditedPalette();
};

void PaletteEditorTest::pickColorOverwritesOnlyAConfirmedChoice() {
    ScriptedChooser colours;
    QWidget owner;
    ColorRef chosen = MakeColorRef(1, 2, 3);
    colours.answer = MakeColorRef(200, 100, 50);
    PickColor(&owner, chosen, colours.chooser(), {});
    QCOMPARE(chosen, MakeColorRef(200, 100, 50));
    colours.answer = std::nullopt;
    PickColor(&owner, chosen, colours.chooser(), {});
    QCOMPARE(chosen, MakeColorRef(200, 100, 50));
    // The second call was offered the colour chosen by the first, which shows that the variable is
    // both the starting colour and the place for the result.
    QCOMPARE(colours.initials, (std::vector<ColorRef>{MakeColorRef(1, 2, 3), MakeColorRef(200, 100, 50)}));
    QCOMPARE(colours.owners.front(), &owner);
}

void PaletteEditorTest::customColoursComeFromTheSystemPaletteOrVga() {
    // An empty list stands for a display without a system palette, so the VGA colours are used.
    const CustomColors vga = PickColorCustomColors({});
    QCOMPARE(vga[0], MakeColorRef(0, 0, 0));
    QCOMPARE(vga[1], MakeColorRef(0, 0, 0xAA));        // blue
    QCOMPARE(vga[6], MakeColorRef(0xAA, 0x55, 0));     // brown
    QCOMPARE(vga[14], MakeColorRef(0xFF, 0xFF, 0x55)); // yellow, the last of the fifteen
    QCOMPARE(vga[15], ColorRef{0xFFFFFF});

    // A display with a system palette gives entries 0 to 14 without their flags byte; 15 is white.
    std::vector<ColorRef> system;
    // The top byte is filled on purpose, to show that it is masked off. Entry 5 must come back as
    // plain (5, 10, 15). Entry 15 would be (15, 30, 45), but the last slot is white whatever the
    // list holds.
    for (int i = 0; i < 20; ++i)
        system.push_back(0x04000000u | MakeColorRef(i, 2 * i, 3 * i));
    const CustomColors fromSystem = PickColorCustomColors(system);
    for (int i = 0; i < 15; ++i)
        QCOMPARE(fromSystem[static_cast<std::size_t>(i)], MakeColorRef(i, 2 * i, 3 * i));
    QCOMPARE(fromSystem[15], ColorRef{0xFFFFFF});
    // Fewer than fifteen entries is no system palette to take them from.
    QCOMPARE(PickColorCustomColors(std::span(system).first(8)), vga);

    ScriptedChooser colours;
    ColorRef c = 0;
    PickColor(nullptr, c, colours.chooser(), system);
    QCOMPARE(colours.lastCustom, fromSystem);
}

void PaletteEditorTest::colourDialogStartsFromTheColourWithTheCustomColours() {
    QWidget owner;
    owner.show();
    QColor seenInitial;
    QList<QColor> seenCustom;
    // ChooseColorWithDialog blocks until the dialog closes, so the timer is set first and does the
    // user's part from inside the dialog. What it sees is stored and compared afterwards.
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        seenInitial = d->currentColor();
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            seenCustom << QColorDialog::customColor(i);
        // Custom colours belong to QColorDialog as a whole, not to one dialog. This red would
        // still be in slot 3 the next time unless the slots are filled again on each call, which
        // the second half of the test checks.
        QColorDialog::setCustomColor(3, Qt::red); // the user defines a colour of their own
        d->setCurrentColor(QColor(10, 20, 30));
        d->accept();
    });
    const auto chosen = ChooseColorWithDialog(&owner, MakeColorRef(40, 80, 120), PickColorCustomColors({}));
    QCOMPARE(seenInitial, QColor(40, 80, 120));
    QCOMPARE(seenCustom.size(), 16);
    const CustomColors vga = PickColorCustomColors({});
    for (int i = 0; i < 16; ++i)
        QCOMPARE(seenCustom[i].rgb(), Rgb(vga[static_cast<std::size_t>(i)]));
    QVERIFY(chosen.has_value());
    QCOMPARE(*chosen, MakeColorRef(10, 20, 30));

    // Cancelled: nothing chosen; and the colour the user defined last time is gone.
    QColor custom3;
    QTimer::singleShot(50, [&] {
        auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        custom3 = QColorDialog::customColor(3);
        d->reject();
    });
    QVERIFY(!ChooseColorWithDialog(&owner, 0, vga).has_value());
    QCOMPARE(custom3.rgb(), Rgb(vga[3]));
}

void PaletteEditorTest::editorShowsItsControlsAndThePalettePath() {
    Editor e;
    QCOMPARE(e.editor->windowTitle(), QString("Velkora Palette "));
    QStringList texts;
    // The identifiers follow the order of the expected texts below: 1 and 2 close the dialog, 102
    // to 109 act on the palette. The ampersands mark the keyboard shortcuts and are part of the
    // text.
    for (int id : {1, 2, 102, 103, 104, 105, 106, 107, 108, 109})
        texts << e.editor->button(id)->text();
    QCOMPARE(texts, QStringList({"&Ok", "&cancel", "&Save", "&Load", "Set &1st", "Set L&ast", "Colo&r",
                                 "S&hade", "&Default", "&Invert"}));
    QCOMPARE(e.editor->pathText()->text(), QString("/start/SYSTEM.PAL"));
    QCOMPARE(e.editor->grid()->geometry(), QRect(16, 33, 256, 256));
    // Every button sits inside the dialog, clear of the grid.
    for (int id : {1, 2, 102, 103, 104, 105, 106, 107, 108, 109}) {
        const QRect r = e.editor->button(id)->geometry();
        QVERIFY(e.editor->rect().contains(r));
        QVERIFY(!r.intersects(e.editor->grid()->geometry()));
    }
    // The grid shows the palette cell by cell: cell 37's colour at its centre, white between cells.
    const QImage grid = GridImage(*e.editor);
    QCOMPARE(grid.pixel(CellCentre(37)), Rgb(e.state.colors[37]));
    // QRect::right() and bottom() are the last pixel inside the rectangle, so this reads the
    // cell's lower right corner, where the separating line runs.
    QCOMPARE(grid.pixel(CellRect(37).right(), CellRect(37).bottom()), qRgb(255, 255, 255));
}

void PaletteEditorTest::pathTextKeepsTheFileNameInView_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("loaded"); // shown after Load rather than at opening
    QTest::addColumn<bool>("whole");
    // Used purely as text; no such file has to exist, because opening the editor shows the name
    // without reading the file.
    const QString deep = "/home/someone/projects/flows/velkora-installation/share/velkora/PAL/OCEANBLUE.PAL";
    QTest::newRow("short, at opening") << "/start/SYSTEM.PAL" << false << true;
    QTest::newRow("long, at opening") << deep << false << false;
    // The path is empty here because it depends on the temporary folder; the test fills it in.
    QTest::newRow("long, after Load") << "" << true << false;
}

void PaletteEditorTest::pathTextKeepsTheFileNameInView() {
    QFETCH(QString, path);
    QFETCH(bool, loaded);
    QFETCH(bool, whole);
    Editor e;
    if (loaded) {
        // A palette file in folders deep enough that its path does not fit.
        const QString folder = e.dir.filePath("a-folder-with-a-long-name/another-folder-with-a-long-name");
        // The folder has to be made first, since saving does not create missing folders.
        QVERIFY(QDir().mkpath(folder));
        path = folder + "/OCEANBLUE.PAL";
        RecordingMessages quiet;
        // The palette is written directly, with a message recorder of its own, and not through the
        // Save button, so the label is first changed by Load. The result 1 means success.
        QCOMPARE(SavePaletteToPath(e.state, path.toStdString(), quiet, MessageOwner::FocusWindow), 1);
        e.files.next = path.toStdString();
        e.press(PaletteEditor::Load);
    } else {
        // The fixture has already opened an editor with its own name, so the new name needs a
        // second open() to be shown.
        e.state.currentPaletteName = path.toStdString();
        e.open();
    }
    PathLabel* label = e.editor->pathText();
    QCOMPARE(label->text(), path); // the whole path stays the label's text and its tip
    QCOMPARE(label->toolTip(), path);
    const QString shown = label->shownText();
    // The shortened text is measured in the label's own font, so the check holds whatever font the
    // machine running the test has.
    QVERIFY2(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width(),
             qPrintable(shown));
    if (whole) {
        QCOMPARE(shown, path);
        return;
    }
    // Cut in the middle: the start of the path and the whole file name show.
    QVERIFY2(shown.endsWith("/OCEANBLUE.PAL"), qPrintable(shown));
    QVERIFY2(shown.startsWith(path.left(4)), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
}

void PaletteEditorTest::clickSelectsAndRepaintsOnlyTwoCells() {
    Editor e;
    e.click(20);
    QCOMPARE(int(e.marks.currentIndex), 20);
    QCOMPARE(int(e.marks.previousIndex), 0);
    // Without this the repaint of cells 0 and 20 from the first click would still be pending and
    // would be counted with the second one.
    QCoreApplication::processEvents(); // the first click's repaint is done
    PaintSpy spy(e.editor->grid());
    e.click(200);
    QCoreApplication::processEvents();
    QCOMPARE(int(e.marks.currentIndex), 200);
    QCOMPARE(int(e.marks.previousIndex), 20);
    // Needed beside the region check below: if nothing had been painted, the region left over
    // would be empty too and that check would pass.
    QVERIFY(spy.count > 0);
    // Takes the old and the new cell away from the painted area; anything left over means that
    // other cells were repainted.
    QVERIFY2((spy.painted - (QRegion(CellRect(20)) + CellRect(200))).isEmpty(), "only the two cells repaint");
    // The black mark has moved to the new cell.
    const QImage grid = GridImage(*e.editor);
    // One pixel in from the corner lies on the outline of a marked cell. In an unmarked cell the
    // same pixel has the cell's own colour, so this one point tells the two apart.
    QCOMPARE(grid.pixel(CellRect(200).topLeft() + QPoint(1, 1)), qRgb(0, 0, 0));
    QCOMPARE(grid.pixel(CellRect(20).topLeft() + QPoint(1, 1)), Rgb(e.state.colors[20]));
    // A right click selects nothing.
    QTest::mouseClick(e.editor->grid(), Qt::RightButton, {}, CellCentre(5));
    QCOMPARE(int(e.marks.currentIndex), 200);
}

void PaletteEditorTest::doubleClickAndColorChooseTheSelectedCellsColour() {
    Editor e;
    e.colours.answer = MakeColorRef(9, 99, 199);
    e.click(77);
    QTest::mouseDClick(e.editor->grid(), Qt::LeftButton, {}, CellCentre(77));
    QCOMPARE(e.state.colors[77], MakeColorRef(9, 99, 199));
    // The chooser must have been offered the colour from before the change. The state already
    // holds the new one, so the old is taken from a fresh Distinct().
    QCOMPARE(e.colours.initials.back(), Distinct()[77]);
    QCOMPARE(e.colours.owners.back(), static_cast<QWidget*>(e.editor->grid()));
    QCOMPARE(GridImage(*e.editor).pixel(CellCentre(77)), Rgb(MakeColorRef(9, 99, 199)));

    // The Color button does the same, owned by the dialog; a cancelled choice keeps the colour.
    e.click(78);
    e.press(PaletteEditor::Color);
    QCOMPARE(e.state.colors[78], MakeColorRef(9, 99, 199));
    QCOMPARE(e.colours.owners.back(), static_cast<QWidget*>(e.editor.get()));
    e.colours.answer = std::nullopt;
    e.click(79);
    e.press(PaletteEditor::Color);
    QTest::mouseDClick(e.editor->grid(), Qt::LeftButton, {}, CellCentre(79));
    QCOMPARE(e.state.colors[79], Distinct()[79]);
    // One choice each for the double click on 77, the button on 78, and the button and double
    // click on 79. A double click that opened the chooser twice would raise the count.
    QCOMPARE(e.colours.initials.size(), std::size_t{4});
}

void PaletteEditorTest::markersShadeAndInvertThroughTheButtons() {
    Editor e;
    // The editor works on this same state object, so colours set here are what the buttons will
    // use.
    e.state.colors[16] = MakeColorRef(0, 0, 0);
    e.state.colors[26] = MakeColorRef(255, 255, 255);
    e.state.colors[40] = MakeColorRef(0, 128, 255);
    e.click(16);
    e.press(PaletteEditor::SetFirst);
    e.click(26);
    e.press(PaletteEditor::SetLast);
    // Selecting a third cell moves the black mark away from the two markers, so their white
    // outlines can be read.
    e.click(40);
    QCOMPARE(int(e.marks.firstIndex), 16);
    QCOMPARE(int(e.marks.lastIndex), 26);
    const QImage marked = GridImage(*e.editor);
    SaveShot(e.editor->grab().toImage(), "editor-marks");
    // First: white outline with a rising diagonal; last: a falling one; current: black outline.
    const QPoint first = CellRect(16).topLeft(), last = CellRect(26).topLeft(),
                 current = CellRect(40).topLeft();
    QCOMPARE(marked.pixel(first + QPoint(1, 1)), qRgb(255, 255, 255));
    // The points lie on the diagonals: on the rising one x and y add up to 14, as in (8, 6), and
    // on the falling one they are equal, as in (6, 6). Cell 16 is black, so white there can come
    // from the marker alone.
    QCOMPARE(marked.pixel(first + QPoint(8, 6)), qRgb(255, 255, 255));
    QCOMPARE(marked.pixel(last + QPoint(6, 6)), qRgb(255, 255, 255));
    QCOMPARE(marked.pixel(current + QPoint(1, 1)), qRgb(0, 0, 0));

    QCoreApplication::processEvents();
    PaintSpy spy(e.editor->grid());
    e.press(PaletteEditor::Shade);
    QCoreApplication::processEvents();
    // Ten steps lie between 16 and 26, and 255 / 10 is cut to 25 before it is multiplied. Entry 25
    // is therefore 225 and not 229, and the last step up to the untouched 255 is larger than the
    // others.
    for (int k = 1; k <= 9; ++k)
        QCOMPARE(e.state.colors[16 + k], MakeColorRef(25 * k, 25 * k, 25 * k));
    QCOMPARE(e.state.colors[15], Distinct()[15]);
    QCOMPARE(e.state.colors[27], Distinct()[27]);
    // The rectangle is the second row of cells, 16 to 31. A painted area outside it, such as the
    // whole grid, leaves a remainder and fails.
    QVERIFY2((spy.painted - QRegion(CellRect(16)) - CellRect(26) - QRect(0, 16, 256, 16)).isEmpty(),
             "Shade repaints the markers and the cells between them");
    QCOMPARE(GridImage(*e.editor).pixel(CellCentre(21)), qRgb(125, 125, 125));
    SaveShot(e.editor->grab().toImage(), "editor-shade");

    e.press(PaletteEditor::Invert);
    // Each channel v becomes (256 - v) modulo 256, not 255 - v: 255 gives 1, 125 gives 131, while
    // 0 and 128 stay as they are. Inverting twice thus restores the palette.
    QCOMPARE(e.state.colors[40], MakeColorRef(0, 128, 1));
    QCOMPARE(e.state.colors[21], MakeColorRef(131, 131, 131));
    QCOMPARE(e.state.colors[16], MakeColorRef(0, 0, 0));
    QCOMPARE(e.state.colors[26], MakeColorRef(1, 1, 1));
    const QImage inverted = GridImage(*e.editor);
    QCOMPARE(inverted.pixel(CellCentre(40)), qRgb(0, 128, 1));
    // Entry 200 was (200, 120, 55) and becomes (56, 136, 201). The final modulo keeps a channel of
    // 0 at 0 where the subtraction gives 256.
    QCOMPARE(inverted.pixel(CellCentre(200)), Rgb(MakeColorRef(56, (256 - (200 * 7 & 0xFF)) % 256, 201)));
    SaveShot(e.editor->grab().toImage(), "editor-invert");

    // Markers set the other way round: Shade swaps them and ramps from the old first marker's side.
    e.click(26);
    e.press(PaletteEditor::SetFirst);
    e.click(16);
    e.press(PaletteEditor::SetLast);
    // Both ends are set again, since the inversion changed entry 26. The difference of 90 divides
    // evenly by ten, so each step is exactly 9: entry 17 is 81 and entry 25 is 9.
    e.state.colors[26] = MakeColorRef(0, 0, 0);
    e.state.colors[16] = MakeColorRef(90, 90, 90);
    e.press(PaletteEditor::Shade);
    QCOMPARE(int(e.marks.firstIndex), 16);
    QCOMPARE(int(e.marks.lastIndex), 26);
    QCOMPARE(e.state.colors[25], MakeColorRef(9, 9, 9));
    QCOMPARE(e.state.colors[17], MakeColorRef(81, 81, 81));
}

void PaletteEditorTest::marksSurviveClosingAndReopening() {
    Editor e;
    e.click(3);
    e.press(PaletteEditor::SetFirst);
    e.click(9);
    e.press(PaletteEditor::SetLast);
    e.click(100);
    e.press(PaletteEditor::Cancel);
    QVERIFY(!e.editor->isVisible());
    // Cancel ends the dialog with 1, not with QDialog's usual 0 for a rejected dialog, so the
    // result code does not mean that edits were dropped.
    QCOMPARE(e.editor->result(), 1);
    e.open();
    QCOMPARE(int(e.marks.currentIndex), 100);
    // The previous index is the cell clicked just before: the clicks went 3, 9, 100. Setting a
    // marker does not count as a selection.
    QCOMPARE(int(e.marks.previousIndex), 9);
    QCOMPARE(int(e.marks.firstIndex), 3);
    QCOMPARE(int(e.marks.lastIndex), 9);
    const QImage grid = GridImage(*e.editor);
    QCOMPARE(grid.pixel(CellRect(100).topLeft() + QPoint(1, 1)), qRgb(0, 0, 0));
    QCOMPARE(grid.pixel(CellRect(3).topLeft() + QPoint(1, 1)), qRgb(255, 255, 255));
    QCOMPARE(grid.pixel(CellRect(9).topLeft() + QPoint(1, 1)), qRgb(255, 255, 255));
}

void PaletteEditorTest::saveThenDefaultStoresTheLastLoadedPath() {
    Editor e;
    // The folder is really made, because Save starts in the folder from the settings when the user
    // can write there; saveStartsWhereTheUserCanWrite covers the other case.
    QVERIFY(QDir().mkpath(QString::fromStdString(e.path("mine"))));
    QVERIFY(WriteSettingsValue(e.settings(), "PALETTE", "originalDir", e.path("mine")));
    e.writePalette("a.pal", MakeColorRef(10, 20, 30));
    e.files.next = e.path("a.pal");
    e.press(PaletteEditor::Load);
    // Checking the last entry shows that the file was read to its end.
    QCOMPARE(e.state.colors[255], MakeColorRef(10, 20, 30));
    QCOMPARE(e.state.currentPaletteName, e.path("a.pal"));
    QCOMPARE(e.editor->pathText()->text().toStdString(), e.path("a.pal"));

    e.click(0);
    // Changes one entry after loading, so that a.pal and the b.pal saved next differ and the
    // checks can tell which of them was used.
    e.colours.answer = MakeColorRef(1, 2, 3);
    e.press(PaletteEditor::Color);
    e.files.next = e.path("b.pal");
    e.press(PaletteEditor::Save);
    // From here the label and the state disagree on purpose: the label shows the file just saved,
    // the state still names the file last loaded. Default stores the name from the state.
    QCOMPARE(e.editor->pathText()->text().toStdString(), e.path("b.pal"));
    QCOMPARE(e.state.currentPaletteName, e.path("a.pal")); // saving does not rename the palette
    e.press(PaletteEditor::Default);
    QCOMPARE(ReadSettingsValue(e.settings(), "PALETTE", "defaultPal", "none"), e.path("a.pal"));
    QCOMPARE(ReadSettingsValue(e.settings(), "PALETTE", "originalDir", ""), e.path("mine"));
    QVERIFY(e.messages.boxes.empty());

    // The file dialogs: titles, the one filter, the folder from the settings, the pattern preset.
    QCOMPARE(e.files.asks.size(), std::size_t{2});
    QCOMPARE(e.files.asks[0].title, QString("Load Palette"));
    QCOMPARE(e.files.asks[1].title, QString("Save Palette"));
    for (const auto& ask : e.files.asks) {
        QCOMPARE(ask.description, QString("Palette file"));
        QCOMPARE(ask.pattern, QString("*.pal"));
        QCOMPARE(ask.dir.toStdString(), e.path("mine"));
        // The path passed to each dialog starts out as the pattern, so the file name field is not
        // empty when it opens.
        QCOMPARE(ask.preset, std::string("*.pal"));
    }

    // The saved file holds the edited palette, and the next start loads the file last loaded.
    ColorPalette saved;
    QCOMPARE(ReadPaletteFile(e.path("b.pal"), saved), PaletteFileStatus::Ok);
    QCOMPARE(saved, e.state.colors);
    PaletteState next;
    LoadDefaultPalette(next, e.settings(), e.path("dist"), e.messages);
    QCOMPARE(next.currentPaletteName, e.path("a.pal"));
    // Entry 0 has the colour of a.pal and not the edited (1, 2, 3), since the edit went to b.pal
    // alone.
    QCOMPARE(next.colors[0], MakeColorRef(10, 20, 30));
}

void PaletteEditorTest::saveStartsWhereTheUserCanWrite() {
    // The palettes of an installed copy lie where no user can write: Save starts in the user's documents,
    // Load still in the palette folder.
    Editor e;
    // /proc exists but takes no new files, even from a privileged user, so it serves as a palette
    // folder without write access on whatever account runs the test.
    QVERIFY(WriteSettingsValue(e.settings(), "PALETTE", "originalDir", "/proc"));
    e.press(PaletteEditor::Save);
    e.press(PaletteEditor::Load);
    // No path was scripted, so both dialogs were cancelled; what counts is the folder each was
    // asked to start in, Save first and Load second.
    QCOMPARE(e.files.asks.size(), std::size_t{2});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder may be unset or not exist on a test machine; the home folder then takes
    // its place, and the test works out the same choice.
    const QString expected =
        !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QVERIFY2(QDir(e.files.asks[0].dir) == QDir(expected), qPrintable(e.files.asks[0].dir));
    QCOMPARE(e.files.asks[1].dir, QString("/proc"));
    QVERIFY(e.messages.boxes.empty());
}

void PaletteEditorTest::defaultWithoutAPaletteWritesAnEmptyValue() {
    Editor e;
    e.state.currentPaletteName.clear();
    // An old value is stored first to show that it gets overwritten. Reading with "none" as the
    // fallback then tells an empty value from a missing key.
    QVERIFY(WriteSettingsValue(e.settings(), "PALETTE", "defaultPal", "/old.pal"));
    e.press(PaletteEditor::Default);
    QCOMPARE(ReadSettingsValue(e.settings(), "PALETTE", "defaultPal", "none"), std::string());
    // With no folder given in the settings the dialogs start in the distribution's palettes.
    e.press(PaletteEditor::Load);
    QCOMPARE(e.files.asks.back().dir.toStdString(), e.path("PAL"));

    // A settings file that cannot be written is reported, not passed over.
    Editor blocked;
    // A folder with the settings file's name makes writing fail without depending on access
    // rights.
    QVERIFY(QDir().mkpath(QString::fromStdString(blocked.settings().string()))); // a folder in its place
    blocked.press(PaletteEditor::Default);
    QCOMPARE(blocked.messages.boxes.size(), std::size_t{1});
    QCOMPARE(blocked.messages.boxes[0].icon, MessageIcon::Stop);
}

void PaletteEditorTest::loadRepaintsTheGridWhateverTheResult_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("replaced");
    QTest::newRow("a whole file") << "whole.pal" << 1024 << "" << 256;
    // 1000 bytes hold 250 entries of four bytes. These are taken over although an error is
    // reported, and the last six entries keep their old colours.
    QTest::newRow("a short file") << "short.pal" << 1000 << "Error reading 256 Entries in the Palette..."
                                  << 250;
    QTest::newRow("a missing file") << "" << 0 << "Error opening File..." << 0;
    QTest::newRow("cancelled") << "cancel" << 0 << "" << 0;
}

void PaletteEditorTest::loadRepaintsTheGridWhateverTheResult() {
    QFETCH(QString, file);
    QFETCH(int, bytes);
    QFETCH(QString, message);
    QFETCH(int, replaced);
    Editor e;
    const ColorRef loaded = MakeColorRef(250, 5, 5);
    // The rows with zero bytes create no file: one then asks for a path that does not exist, the
    // other leaves the script empty, which cancels the dialog.
    if (bytes > 0) e.writePalette(file.toUtf8().constData(), loaded, static_cast<std::size_t>(bytes));
    const std::string name = file.isEmpty() ? std::string("missing.pal") : file.toStdString();
    e.files.next = file == "cancel" ? std::string() : e.path(name.c_str());
    QCoreApplication::processEvents();
    PaintSpy spy(e.editor->grid());
    e.press(PaletteEditor::Load);
    QCoreApplication::processEvents();
    QVERIFY(spy.count > 0);
    // Takes the painted area away from the whole grid, the reverse of the check in the click test:
    // here anything left over is a part that was not repainted.
    QVERIFY2((QRegion(e.editor->grid()->rect()) - spy.painted).isEmpty(), "the whole grid repaints");
    for (int i = 0; i < PaletteSize; ++i)
        QCOMPARE(e.state.colors[i], i < replaced ? loaded : Distinct()[i]);
    const QImage grid = GridImage(*e.editor);
    QCOMPARE(grid.pixel(CellCentre(0)), Rgb(e.state.colors[0]));
    QCOMPARE(grid.pixel(CellCentre(255)), Rgb(e.state.colors[255]));
    if (message.isEmpty()) {
        QVERIFY(e.messages.boxes.empty());
    } else {
        QCOMPARE(e.messages.boxes.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(e.messages.boxes[0].text), message);
        QCOMPARE(e.messages.boxes[0].caption, std::string("Velkora"));
        QCOMPARE(e.messages.boxes[0].icon, MessageIcon::Stop);
    }
    // Only a whole file names the palette.
    const std::string palette = replaced == 256 ? e.path("whole.pal") : "/start/SYSTEM.PAL";
    QCOMPARE(e.state.currentPaletteName, palette);
    QCOMPARE(e.editor->pathText()->text().toStdString(), palette);
}

void PaletteEditorTest::failedSaveIsReportedAndShowsNoPath() {
    Editor e;
    e.files.next = e.path("no/such/folder/x.pal");
    e.press(PaletteEditor::Save);
    QCOMPARE(e.messages.boxes.size(), std::size_t{1});
    QCOMPARE(e.messages.boxes[0].text, std::string("Error opening File..."));
    QCOMPARE(e.messages.boxes[0].owner, MessageOwner::FocusWindow);
    QCOMPARE(e.editor->pathText()->text(), QString("/start/SYSTEM.PAL"));
    // A cancelled dialog saves nothing and says nothing.
    e.press(PaletteEditor::Save);
    // The scripted path was used up by the first Save, so the second dialog was cancelled. The
    // count is still one because that adds no message.
    QCOMPARE(e.messages.boxes.size(), std::size_t{1});
    QVERIFY(QDir(e.dir.path()).entryList(QDir::Files).isEmpty());
}

void PaletteEditorTest::menuButtonAndKeyOpenTheEditor_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu 509") << "menu";
    QTest::newRow("button 604") << "button";
    QTest::newRow("Alt+F2") << "key";
}

void PaletteEditorTest::menuButtonAndKeyOpenTheEditor() {
    QFETCH(QString, how);
    Shell s;
    // The slot needs the finished main window, so it is put into the services after the shell has
    // been built.
    s.services.dialogs.palette = PaletteEditorSlot(s.services, *s.window);
    QString title;
    QString path;
    // Must come before the action below, which does not return until the editor has closed. The
    // title and path are copied out because the editor is only looked at while it is open.
    WhenEditorOpens([&](PaletteEditor& e) {
        title = e.windowTitle();
        path = e.pathText()->text();
        e.command(PaletteEditor::Ok);
    });
    if (how == "menu") {
        s.window->action(cmd::Palette)->trigger();
    } else if (how == "button") {
        QTest::mouseClick(s.window->button(cmd::PaletteButton), Qt::LeftButton);
    } else {
        // The window is made active so that its shortcuts apply. The key goes to an edit box,
        // which shows that Alt+F2 also works while the user is typing in a field.
        s.window->activateWindow();
        QTest::keyClick(s.window->editBox(1005), Qt::Key_F2, Qt::AltModifier);
    }
    QCOMPARE(title, QString("Velkora Palette "));
    QCOMPARE(path.toStdString(), s.window->palette().currentPaletteName);
    QVERIFY(!path.isEmpty()); // the distribution's palette was loaded at start-up
}

void PaletteEditorTest::cancelKeepsEditsAndOnlyOkRepaintsTheScale() {
    Shell s;
    ScriptedChooser colours;
    colours.answer = MakeColorRef(0, 200, 0);
    s.services.dialogs.palette = PaletteEditorSlot(s.services, *s.window, colours.chooser());
    PaintSpy scale(s.window->colourScaleWindow());
    QCoreApplication::processEvents();
    // Drops the paints from start-up, so that the counts below belong to the editor alone.
    scale.reset();

    WhenEditorOpens([&](PaletteEditor& e) {
        // The scale shows every sixteenth entry, so entry 32 is band 2 counted from zero. An edit
        // to a cell such as 33 would not show there.
        QTest::mouseClick(e.grid(), Qt::LeftButton, {}, CellCentre(32)); // shown in the scale's third band
        e.command(PaletteEditor::Color);
        QTest::mouseClick(e.button(PaletteEditor::Cancel), Qt::LeftButton);
    });
    s.window->command(cmd::Palette);
    // Lets any queued repaint run before counting; without it a count of 0 could just mean that
    // the repaint had not happened yet.
    QCoreApplication::processEvents();
    QCOMPARE(s.window->palette().colors[32], MakeColorRef(0, 200, 0));
    QCOMPARE(scale.count, 0);

    // Reopened, the editor still has cell 32 selected.
    QRgb markOnReopen = 0;
    WhenEditorOpens([&](PaletteEditor& e) {
        // The first editor has closed by now, so a black outline here shows that the selection is
        // kept outside the dialog between two openings.
        markOnReopen = GridImage(e).pixel(CellRect(32).topLeft() + QPoint(1, 1));
        QTest::mouseClick(e.button(PaletteEditor::Ok), Qt::LeftButton);
    });
    s.window->command(cmd::Palette);
    QCoreApplication::processEvents();
    QCOMPARE(markOnReopen, qRgb(0, 0, 0));
    QVERIFY(scale.count > 0);
    // The whole scale must be repainted, since the editor may have changed colours in any band.
    QVERIFY((QRegion(s.window->colourScaleWindow()->rect()) - scale.painted).isEmpty());
    // The third band (entry 32) now shows the edited colour.
    const QImage strip = s.window->colourScaleWindow()->grab().toImage();
    const int h = strip.height() / 16;
    // Reads the bottom pixel row of the third band near the right edge. With a strip 400 pixels
    // high each band is 25, and the row is 74.
    QCOMPARE(strip.pixel(strip.width() - 3, 2 * h + h - 1), qRgb(0, 200, 0));
}

void PaletteEditorTest::colourMapAndScaleUseTheEditedPalette() {
    // The colour grid follows the screen (HORZRES x VERTRES), so the window stays within it here.
    Shell s(QSize(760, 540));
    s.services.dialogs.palette = PaletteEditorSlot(s.services, *s.window);
    // A copy taken before the edit, from which the expected palette is worked out and against
    // which the map's colours are told apart.
    const ColorPalette original = s.window->palette().colors;
    WhenEditorOpens([](PaletteEditor& e) {
        e.command(PaletteEditor::Invert);
        e.command(PaletteEditor::Ok);
    });
    s.window->command(cmd::Palette);
    ColorPalette inverted = original;
    InvertPalette(inverted);
    QCOMPARE(s.window->palette().colors, inverted);

    // A uniform flow together with a vortex gives a field that varies over the picture, so the
    // range has a width and the map uses many entries.
    s.model().uniform.speed = 1.0;
    (void)AppendSingularity(s.model().table, Vortex, 1.0, 1.0, 3.0);
    QTest::keyClick(s.window->editBox(1003), Qt::Key_2, Qt::AltModifier); // PHI
    s.window->command(401);
    QVERIFY(s.finishPicture());
    QCoreApplication::processEvents(); // the range arrives from the worker thread
    QCoreApplication::processEvents();

    // The map paints with the edited palette: its commonest colours are inverted entries.
    const QImage plot = s.plot()->visibleImage();
    int fromInverted = 0, fromOriginalOnly = 0;
    QSet<QRgb> invertedColours, originalColours;
    for (int i = 0; i < PaletteSize; ++i) {
        // The alpha byte is masked off here and in the pixels below, so that the sets compare
        // colours alone.
        invertedColours.insert(Rgb(inverted[i]) & 0xFFFFFF);
        originalColours.insert(Rgb(original[i]) & 0xFFFFFF);
    }
    // Looks at every seventh pixel both ways, about one in 49, which is enough for a clear
    // majority and keeps the test quick.
    for (int y = 0; y < plot.height(); y += 7)
        for (int x = 0; x < plot.width(); x += 7) {
            const QRgb c = plot.pixel(x, y) & 0xFFFFFF;
            fromInverted += invertedColours.contains(c);
            // A colour that is in both palettes proves nothing about which one was used, so it
            // does not count against the edited palette.
            fromOriginalOnly += originalColours.contains(c) && !invertedColours.contains(c);
        }
    // A ratio is used because axes, text and other drawing may have colours of their own. Taking
    // at least 1 means that more than ten matches are needed even when the other count is 0.
    QVERIFY2(fromInverted > 10 * std::max(fromOriginalOnly, 1),
             qPrintable(QString("%1 %2").arg(fromInverted).arg(fromOriginalOnly)));

    // The scale: bands in the edited colours, labels q x (high - low) / 255 of the map's range.
    ColorScaleWindow* scale = s.window->colourScaleWindow();
    const ScaleRange range = scale->scaleRange();
    QVERIFY(range.low < range.high);
    // The recording surface keeps the drawing calls, so the label texts can be read exactly and
    // not guessed from pixels.
    RecordingSurface labels(640, 480);
    PaintColourScale(labels, scale->width(), scale->height(), s.window->palette().colors, range);
    const auto texts = labels.opsOf(SurfaceOp::Kind::Text);
    QCOMPARE(texts.size(), std::size_t{16});
    QCOMPARE(texts[0].text, std::string("0.0000"));
    for (int k = 1; k < 16; ++k) {
        char expected[64];
        // The labels measure the distance from the low end and do not add it, which is why the
        // first is 0.0000. With a range of 0 to 25.5 the next is 1.6000 and the last 24.0000,
        // short of the full span because the last band shows entry 240.
        std::snprintf(expected, sizeof expected, "%.4f", 16 * k * (range.high - range.low) / 255.0);
        QCOMPARE(texts[static_cast<std::size_t>(k)].text, std::string(expected));
        // Neighbouring labels must differ after rounding to four places, so the range has to be
        // wide enough to be useful to a reader.
        QVERIFY(texts[static_cast<std::size_t>(k)].text != texts[static_cast<std::size_t>(k - 1)].text);
    }
    const QImage strip = scale->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(strip.size(), QImage::Format_RGB32);
    // The picture needs the same grey ground as the scale window, since places the painting leaves
    // out show it and the two images are compared pixel by pixel.
    expected.fill(QColor(192, 192, 192));
    {
        // The inner block ends the painting before the image is compared. The reference is drawn
        // from the separately inverted copy, so the window's own palette cannot confirm itself.
        PainterSurface surface(expected, expected.width(), expected.height());
        PaintColourScale(surface, scale->width(), scale->height(), inverted, range);
    }
    QCOMPARE(strip, expected);
    const int h = strip.height() / 16;
    // Checks the bands one by one: band k must show entry 16 x k, from entry 0 at the top to entry
    // 240 at the bottom.
    for (int k = 0; k < 16; ++k)
        QCOMPARE(strip.pixel(strip.width() - 3, k * h + h - 1), Rgb(inverted[16 * k]));
    SaveShot(s.window->grab().toImage(), "scale-beside-phi-map");
}

QTEST_MAIN(PaletteEditorTest)
#include "palette_editor_test.moc"
