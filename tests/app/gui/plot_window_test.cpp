// SPDX-License-Identifier: MIT
// The plot window driven with the mouse and the Go command: table changes by tool mode, insertion in
// every mode, the not-xor move box, Go on the worker thread with Escape, and the repaint order.

#include <QClipboard>
#include <limits>

#include "app/color_scale_window.h"

#include "platform/qt/painter_surface.h"
#include "platform/string_table.h"
#include "shell_fixture.h"
#include "view/plot_painter.h"

using namespace velkora;
using namespace velkora::test;

namespace {

// These carry no alpha byte, so they compare equal only to a pixel that has gone through At. A raw
// pixel of an RGB32 image reads 0xFFFF0000 for red and would not match.
constexpr QRgb Red = 0xFF0000, Green = 0x00FF00, Black = 0x000000;

// Cuts the alpha byte off, so white reads 0xFFFFFF whatever the image format holds up there. The
// point must lie inside the image, since QImage has no colour to return for one outside.
QRgb At(const QImage& image, QPoint p) {
    return image.pixel(p) & 0xFFFFFF;
}

/// What a repaint without a retained picture shows: white, axes, symbols with the default black pen.
QImage AxesAndSymbols(const Shell& s) {
    // QImage equality also compares size and format, so both have to match the plot's own image or
    // every whole-picture comparison would fail.
    QImage expected(s.plot()->visibleImage().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    // The surface is told the device size apart from the image size, because the two can differ.
    PainterSurface surface(expected, s.plot()->deviceSize().width(), s.plot()->deviceSize().height());
    // Axes go first, so a symbol lying on an axis covers it. The other order would change those
    // pixels and break the exact comparisons.
    DrawAxes(surface, s.model(), s.view());
    // Reads the table as it is at the call, so a test that moves or inserts something must build
    // the expected picture afterwards.
    DrawSingularitySymbols(surface, s.model().table, s.view());
    return expected;
}

/// A double click as the window system delivers it: press, release, press, double click, release.
void UserDoubleClick(QWidget* w, QPoint p) {
    // This leading click is not padding: in the delete mode its press already deletes, before the
    // double click arrives and inserts.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, p);
    // Leaves no button held, so a following pointer move is not taken for a drag.
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
}

void RightClick(Shell& s, QPoint p) {
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, p);
}

} // namespace

// Qt Test runs each private slot as one test, and a slot with a twin ending in _data runs once for
// each row of that twin. The tests share no fixture: each builds its own Shell, so the table, tool
// mode and recorded message boxes start afresh and the order of tests does not matter.
class PlotWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void insertsByRightClickAndDoubleClickInEveryMode_data();
    void insertsByRightClickAndDoubleClickInEveryMode();
    void insertionAtTheOriginIsNudged();
    void insertionIntoAFullTableIsRefused();
    void doubleClickInDeleteModeDeletesThenInserts();
    void deleteOnEmptySpaceOnlyMarksModified();
    void moveDragsTheNotXorBoxAndPlacesTheSingularity();
    void moveAlongOneAxisKeepsTheBoxButMovesTheSingularity();
    void ctrlClickEditsTheSingularityHit();
    void positionReadoutFollowsThePointer();
    void cursorFollowsModeKindAndSign();
    void goOnAnEmptyFlowDrawsNothing();
    void goThenRepaintRestoresPictureAxesAndSymbols();
    void refreshLeavesAxesAndSymbolsOnly();
    void escapeHeldStopsEveryTrajectoryAtOnce();
    void escapeEndsALongGoWhichStillFinishes();
    void inputIsIgnoredWhileAPictureRuns();
    void emissionBeforeTheFirstGoIsLostOnRepaint();
    void emissionOnAnEmptyFlowIsRefused();
    void copyPutsThePictureOnTheClipboard();
    void circulationAndGraphDrags();
    void aDragEndsOnReleaseThoughAKeySwitchedTheMode_data();
    void aDragEndsOnReleaseThoughAKeySwitchedTheMode();
    void circulationErasesTheContourOnScreenBeforeItsBox();
    void longCirculationShowsProgressAndStopsOnEscape();
    void circulationWithoutPointsSaysWhy_data();
    void circulationWithoutPointsSaysWhy();
    void closingTheProgramDuringAGoStopsIt();
    void colourMapHandsItsRangeToTheScale();
};

void PlotWindowTest::insertsByRightClickAndDoubleClickInEveryMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("doubleClick");
    // Seven modes give seven right-click rows, and leaving out 4 and 5 gives five double-click
    // rows, so the test runs twelve times.
    for (int mode = 1; mode <= 7; ++mode) {
        QTest::addRow("right click, mode %d", mode) << mode << false;
        if (mode != 4 && mode != 5) QTest::addRow("double click, mode %d", mode) << mode << true;
    }
}

void PlotWindowTest::insertsByRightClickAndDoubleClickInEveryMode() {
    QFETCH(int, mode);
    QFETCH(bool, doubleClick);
    Shell s;
    // The mode is written straight into the tool state, so the loop number serves as it is and
    // needs no matching menu command.
    s.window->shell().tools.toolMode = static_cast<std::int16_t>(mode);
    s.window->command(302); // vortex
    s.model().currentIntensity = 2.5;
    // One pixel off the pixel of (3, -2), so the checks below can tell the clicked position from
    // the nominal one.
    const QPoint p = s.pixelOf(3.0, -2.0) + QPoint(1, 1);
    if (doubleClick)
        UserDoubleClick(s.plot(), p);
    else
        RightClick(s, p);
    // For a double click this also proves that the presses and releases around it insert nothing
    // of their own.
    QCOMPARE(int(s.model().table.count), 1);
    const Singularity& r = s.model().table[0];
    QCOMPARE(int(r.kind), int(Vortex));
    QCOMPARE(r.intensity, 2.5);
    // The stored position is the world coordinate of the clicked pixel, without snapping, so the
    // expectation comes from the pixel and not from 3.0 and -2.0.
    QCOMPARE(r.x, WindowToWorldX(s.view(), p.x()));
    QCOMPARE(r.y, WindowToWorldY(s.view(), p.y()));
    QCOMPARE(int(s.model().flowModified), 1);
    // The symbol shows at once: the vortex glyph's blue pixels around the click.
    int blue = 0;
    // Looks at 11 by 11 pixels, 121 in all, and asks for more than 10 in pure blue, so the test
    // does not depend on the exact shape of the glyph.
    for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
            blue += At(s.plot()->visibleImage(), p + QPoint(dx, dy)) == 0x0000FF;
    QVERIFY(blue > 10);
}

void PlotWindowTest::insertionAtTheOriginIsNudged() {
    Shell s;
    // ox and oy are the pixel of the world origin. An insertion there is stored as 0.0001 in both
    // coordinates, while a move released on the same pixel stores 0.0.
    RightClick(s, QPoint(s.view().ox, s.view().oy));
    QCOMPARE(s.model().table[0].x, 0.0001);
    QCOMPARE(s.model().table[0].y, 0.0001);
    // The start kind and intensity make a sink: a green disc.
    QCOMPARE(At(s.plot()->visibleImage(), QPoint(s.view().ox - 3, s.view().oy)), Green);
}

void PlotWindowTest::insertionIntoAFullTableIsRefused() {
    Shell s;
    // Fills the table directly, without the window, so no message box and no modified flag arise
    // before the click under test.
    for (int i = 0; i < SingularityCapacity; ++i)
        (void)AppendSingularity(s.model().table, Source, i * 0.01, 1, 1);
    // One insertion more than the table can hold.
    RightClick(s, s.pixelOf(5, 5));
    QCOMPARE(int(s.model().table.count), SingularityCapacity);
    QCOMPARE(s.lastBoxText(), std::string("Too many Singularities."));
    QVERIFY(s.messages.boxes.back().owner == MessageOwner::MainWindow);
    // A refused insertion must not mark the flow as changed. The direct fill above did not set the
    // flag either, so any 1 here would come from the click.
    QCOMPARE(int(s.model().flowModified), 0);
}

void PlotWindowTest::doubleClickInDeleteModeDeletesThenInserts() {
    Shell s;
    (void)AppendSingularity(s.model().table, Dipole, 4.0, 3.0, 1.0);
    (void)AppendSingularity(s.model().table, Vortex, -4.0, 3.0, 1.0);
    // Chooses the delete mode.
    s.window->command(515);
    UserDoubleClick(s.plot(), s.pixelOf(4.0, 3.0));
    // The first press deleted the dipole; the double click inserted a sink where it was, at the end.
    QCOMPARE(int(s.model().table.count), 2);
    // The dipole stood at index 0, so its removal moved the vortex down from 1 to 0 and the new
    // entry took index 1.
    QCOMPARE(int(s.model().table[0].kind), int(Vortex));
    // A sink has no kind of its own: it is a Source with a negative intensity, here the starting
    // value of -1.
    QCOMPARE(int(s.model().table[1].kind), int(Source));
    QCOMPARE(s.model().table[1].intensity, -1.0);
    // The new entry takes the world coordinate of a whole pixel, which need not be exactly 4.0,
    // hence the tolerance.
    QVERIFY(std::abs(s.model().table[1].x - 4.0) < 0.1);
}

void PlotWindowTest::deleteOnEmptySpaceOnlyMarksModified() {
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 4.0, 3.0, 1.0);
    s.window->command(515);
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-6.0, -6.0));
    QCOMPARE(int(s.model().table.count), 1);
    // A click that hits nothing still sets the flag, although the table is unchanged.
    QCOMPARE(int(s.model().flowModified), 1);
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, 3.0));
    QCOMPARE(int(s.model().table.count), 0);
}

void PlotWindowTest::moveDragsTheNotXorBoxAndPlacesTheSingularity() {
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 4.0, 3.0, 1.0);
    (void)AppendSingularity(s.model().table, Source, -4.0, 3.0, 1.0);
    // The two sources went into the table without the window knowing. This repaint puts their
    // symbols on the screen before the snapshot is taken.
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    // Chooses the move mode.
    s.window->command(514);
    const QImage before = s.plot()->visibleImage().copy();
    // Pressing one pixel beside the centre shows two things: the hit test allows some distance,
    // and the box starts at the singularity's own pixel, not at the pointer.
    const QPoint from = s.pixelOf(4.0, 3.0) + QPoint(1, -1);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, from);
    QVERIFY(s.plot()->moveDrag().dragging);
    QCOMPARE(s.plot()->moveDrag().index, 0);
    QCOMPARE(s.plot()->moveDrag().box, s.pixelOf(4.0, 3.0));
    // The press alone marks the flow as modified, before the pointer has moved.
    QCOMPARE(int(s.model().flowModified), 1);

    const QPoint to = s.pixelOf(-2.0, -5.0);
    QTest::mouseMove(s.plot(), to);
    QCOMPARE(s.plot()->moveDrag().box, to);
    // The box outline at the pointer inverts white to black. The press drew no box, so the first move's
    // "erasing" outline inverts the start position instead: it marks where the drag began.
    QCOMPARE(At(s.plot()->visibleImage(), to + QPoint(-4, -4)), Black);
    // The corner at (-4, -4) and the middle of the top edge at (0, -4) are both black, so the box
    // reaches four pixels from its centre.
    QCOMPARE(At(s.plot()->visibleImage(), to + QPoint(0, -4)), Black);
    const QPoint start = s.pixelOf(4.0, 3.0);
    // This pixel was white before the drag, beyond the edge of the symbol, so black in the next
    // check can only come from the box outline.
    QCOMPARE(At(before, start + QPoint(4, 0)), 0xFFFFFFu);
    QCOMPARE(At(s.plot()->visibleImage(), start + QPoint(4, 0)), Black);
    // A second move erases the box it drew before.
    const QPoint further = to + QPoint(10, 10);
    QTest::mouseMove(s.plot(), further);
    // Drawing the same outline twice restores the picture. With a black pen, not-xor turns
    // 0xFFFFFF into 0x000000 the first time and back into 0xFFFFFF the second.
    QCOMPARE(At(s.plot()->visibleImage(), to + QPoint(0, -4)), 0xFFFFFFu);
    QCOMPARE(At(s.plot()->visibleImage(), further + QPoint(0, -4)), Black);
    // Goes back to the first target, where the button is then released. The position readout has
    // stayed empty all through the drag, unlike on a move with no button down.
    QTest::mouseMove(s.plot(), to);
    QVERIFY(s.window->positionReadout()->text().isEmpty());

    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(!s.plot()->moveDrag().dragging);
    QCOMPARE(s.model().table[0].x, WindowToWorldX(s.view(), to.x()));
    QCOMPARE(s.model().table[0].y, WindowToWorldY(s.view(), to.y()));
    // Only the entry that was grabbed moves.
    QCOMPARE(s.model().table[1].x, -4.0);
    // The release refreshes: the box is gone, the symbol is at its new place.
    s.plot()->flushRepaint();
    // Compares the whole picture, so a single pixel left over from any of the outlines would fail
    // the test.
    QCOMPARE(s.plot()->visibleImage(), AxesAndSymbols(s));
}

void PlotWindowTest::moveAlongOneAxisKeepsTheBoxButMovesTheSingularity() {
    Shell s;
    (void)AppendSingularity(s.model().table, Vortex, 2.0, 2.0, 1.0);
    s.window->command(514);
    const QPoint start = s.pixelOf(2.0, 2.0);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, start);
    const QPoint origin(s.view().ox, s.view().oy);
    // Takes the x of the origin but keeps the y of the start, so just one coordinate differs from
    // the box.
    const QPoint sideways(origin.x(), start.y());
    QTest::mouseMove(s.plot(), sideways);
    // The box follows the pointer only when both coordinates have changed, so a purely sideways
    // move leaves it at the start.
    QCOMPARE(s.plot()->moveDrag().box, start);
    // The singularity goes to the point of release, not to the box, which is still at its first
    // place.
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, origin);
    // Released on the world origin it stays exactly there: no nudging on a move.
    QCOMPARE(s.model().table[0].x, 0.0);
    QCOMPARE(s.model().table[0].y, 0.0);
}

void PlotWindowTest::ctrlClickEditsTheSingularityHit() {
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 1.0, 1.0, 1.0);
    (void)AppendSingularity(s.model().table, Source, 5.0, 1.0, 1.0);
    std::vector<int> targets;
    // Stands in for the edit dialog: it notes which table index it was asked to edit, changes that
    // entry as a user would, and returns 1.
    s.services.dialogs.singularityEdit = [&](QWidget*, int target) {
        targets.push_back(target);
        s.model().table[target].intensity = 7.0;
        return 1;
    };
    // A click without Ctrl in the insert mode does nothing; a Ctrl-click on empty space neither.
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(5.0, 1.0));
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(-5.0, -5.0));
    QVERIFY(targets.empty());
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::ControlModifier, s.pixelOf(5.0, 1.0));
    // Exactly one call, for index 1. The hit test picked the second source, and the two clicks
    // before it opened nothing.
    QCOMPARE(targets, std::vector<int>({1}));
    QCOMPARE(s.model().table[1].intensity, 7.0);
    // A Ctrl-click edits in place and neither inserts nor deletes.
    QCOMPARE(int(s.model().table.count), 2);
    QCOMPARE(int(s.model().flowModified), 1);
}

void PlotWindowTest::positionReadoutFollowsThePointer() {
    Shell s;
    const QPoint p = s.pixelOf(2.5, -1.25);
    QTest::mouseMove(s.plot(), p);
    // The expected text is worked out from the whole pixel, because 2.5 and -1.25 need not fall on
    // one and could differ in the second decimal.
    QCOMPARE(s.window->positionReadout()->text(),
             QString::asprintf("X: %.2lf, Y: %.2lf", WindowToWorldX(s.view(), p.x()),
                               WindowToWorldY(s.view(), p.y())));
}

void PlotWindowTest::cursorFollowsModeKindAndSign() {
    Shell s;
    // The cursor is chosen when the pointer moves, so a move has to come before each check that
    // expects a change.
    QTest::mouseMove(s.plot(), QPoint(10, 10));
    QCOMPARE(s.plot()->cursorName(), QString("PUITS_CRS"));
    QLineEdit* intensity = s.window->editBox(1003);
    intensity->setFocus();
    intensity->selectAll();
    // With the old text selected, the key replaces it, so the intensity turns from negative to 1
    // and the cursor has to change from sink to source.
    QTest::keyClick(intensity, Qt::Key_1);
    QCOMPARE(s.plot()->cursorName(), QString("PUITS_CRS")); // until the pointer moves
    QTest::mouseMove(s.plot(), QPoint(12, 10));
    QCOMPARE(s.plot()->cursorName(), QString("SOURCE_CRS"));
    const std::pair<int, const char*> cases[] = {
        {302, "VORTEXN_CRS"}, {303, "DIPOLE_CRS"}, {514, "MOVE_CRS"}, {515, "CUT_CRS"},
        {402, "PEMI_CRS"},    {404, "PMSQR_CRS"},  {516, "CIRC_CRS"}, {517, "CIRC_CRS"}};
    int x = 14;
    for (const auto& [command, name] : cases) {
        s.window->command(command);
        // Each step moves to a new pixel, from x = 16 in the first case to x = 30 in the eighth,
        // so the pointer really moves every time.
        QTest::mouseMove(s.plot(), QPoint(x += 2, 10));
        QCOMPARE(s.plot()->cursorName(), QString(name));
    }
}

void PlotWindowTest::goOnAnEmptyFlowDrawsNothing() {
    Shell s;
    // The copy has its own pixels, so painting done later cannot change it.
    const QImage before = s.plot()->visibleImage().copy();
    s.window->command(605);
    QCOMPARE(s.lastBoxText(), std::string(LoadString(StringId::NothingToDo)));
    QVERIFY(!s.plot()->pictureRunning());
    QCOMPARE(s.plot()->visibleImage(), before);
    // A refused Go is not counted, and the check after this one shows that it leaves no "Working
    // ..." behind in the status line.
    QCOMPARE(s.plot()->goCount(), 0L);
    QVERIFY(s.window->statusLine().text(0).isEmpty());
}

void PlotWindowTest::goThenRepaintRestoresPictureAxesAndSymbols() {
    Shell s;
    // A uniform stream with a source and a sink of equal strength, 5 and -5.
    s.model().uniform.speed = 1.0;
    (void)AppendSingularity(s.model().table, Source, -3.0, 0.5, 5.0);
    (void)AppendSingularity(s.model().table, Source, 3.0, 0.5, -5.0);
    s.window->command(401);
    // The command returns while the worker thread is still drawing, so the running state and the
    // status texts can be checked here.
    QVERIFY(s.plot()->pictureRunning());
    QCOMPARE(s.window->statusLine().text(0), QString("Working ..."));
    QCOMPARE(s.window->statusLine().text(1), QString("Hit ESC to stop processing ..."));
    // Waits for the picture to end. Reading the image or the "Done ..." text before this would
    // race with the drawing.
    QVERIFY(s.finishPicture());
    QCOMPARE(s.window->statusLine().text(0), QString("Done ..."));
    QCOMPARE(s.window->statusLine().text(1).trimmed(), QString());
    QCOMPARE(s.plot()->goCount(), 1L);
    QVERIFY(s.plot()->retainedValid());
    const QImage picture = s.plot()->visibleImage().copy();
    // At the end of a Go the retained copy is the same as what the screen shows, symbols included.
    QCOMPARE(s.plot()->retainedPicture(), picture);
    // Trajectories: far more ink than axes and symbols alone.
    QVERIFY(CountInk(picture) > CountInk(AxesAndSymbols(s)) + 2000);

    // Covered and uncovered: the repaint rebuilds the same picture (symbols now with the black outline).
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    const QImage repainted = s.plot()->visibleImage();
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            differing += picture.pixel(x, y) != repainted.pixel(x, y);
    // The bound is 80 pixels, room for the black outlines of the two symbols. More than that would
    // mean that the repaint changed the trajectories.
    QVERIFY2(differing < 2 * 4 * 10, qPrintable(QString::number(differing)));
    const QPoint source = s.pixelOf(-3.0, 0.5);
    QCOMPARE(At(repainted, source + QPoint(-3, -3)), Red);
    // A point on the horizontal axis, 20 pixels to the right of the origin.
    QCOMPARE(At(repainted, QPoint(s.view().ox + 20, s.view().oy)), Black);
}

void PlotWindowTest::refreshLeavesAxesAndSymbolsOnly() {
    Shell s;
    s.model().uniform.speed = 1.0;
    (void)AppendSingularity(s.model().table, Vortex, 1.0, 1.0, 3.0);
    s.window->command(401);
    QVERIFY(s.finishPicture());
    QVERIFY(CountInk(s.plot()->visibleImage()) > CountInk(AxesAndSymbols(s)));
    QTest::keyClick(s.window->editBox(1003), Qt::Key_Delete, Qt::AltModifier); // Refresh Screen
    s.plot()->flushRepaint();
    // Refresh drops the retained picture. If it stayed valid, the next repaint would bring the
    // trajectories back.
    QVERIFY(!s.plot()->retainedValid());
    QCOMPARE(s.plot()->visibleImage(), AxesAndSymbols(s));
}

void PlotWindowTest::escapeHeldStopsEveryTrajectoryAtOnce() {
    Shell s;
    s.model().uniform.speed = 1.0;
    (void)AppendSingularity(s.model().table, Source, -3.0, 0.5, 5.0);
    (void)AppendSingularity(s.model().table, Vortex, 3.0, 0.5, 5.0);
    // A press from before the picture that nobody polled does not stop it.
    QTest::keyClick(s.window->editBox(1003), Qt::Key_Escape);
    s.window->command(401);
    QVERIFY(s.finishPicture());
    QVERIFY(CountInk(s.plot()->visibleImage()) > CountInk(AxesAndSymbols(s)) + 2000);

    // Held down, every trajectory ends at its first poll: only axes and symbols are drawn, yet the Go
    // finishes as always.
    s.window->command(606);
    // Clears the first picture off the screen, so the ink counted at the end belongs to the second
    // Go alone.
    s.plot()->flushRepaint();
    // A press without a release, unlike the key click above. The key has to be down before the Go
    // starts and stay down until it has finished.
    QTest::keyPress(s.window->editBox(1003), Qt::Key_Escape);
    s.window->command(401);
    QVERIFY(s.finishPicture());
    QTest::keyRelease(s.window->editBox(1003), Qt::Key_Escape);
    QCOMPARE(s.window->statusLine().text(0), QString("Done ..."));
    QVERIFY(s.plot()->retainedValid());
    // The stopped Go counts like any other, so the total is 2.
    QCOMPARE(s.plot()->goCount(), 2L);
    // The bound is not an equality, because a Go draws the symbols without the black outline that
    // a repaint gives them.
    QVERIFY(CountInk(s.plot()->visibleImage()) <= CountInk(AxesAndSymbols(s)));
}

void PlotWindowTest::escapeEndsALongGoWhichStillFinishes() {
    Shell s;
    // Escape pressed while the picture is drawn: the picture stops and the window finishes the Go.
    for (int i = 0; i < SingularityCapacity; ++i)
        (void)AppendSingularity(s.model().table, Vortex, -14.0 + (i % 16) * 1.8, -9.0 + (i / 16) * 1.9, 1.0);
    // A full table makes for a long picture, so that it is still being drawn when Escape comes
    // after the wait.
    s.window->command(401);
    QVERIFY(s.plot()->pictureRunning());
    // Keeps the event loop turning for 50 ms, so the press falls into the drawing and not before
    // it.
    QTest::qWait(50);
    QTest::keyPress(s.window->editBox(1003), Qt::Key_Escape);
    QVERIFY(s.finishPicture());
    QTest::keyRelease(s.window->editBox(1003), Qt::Key_Escape);
    QCOMPARE(s.window->statusLine().text(0), QString("Done ..."));
    QVERIFY(s.plot()->retainedValid());
    QCOMPARE(s.plot()->goCount(), 1L);
}

void PlotWindowTest::inputIsIgnoredWhileAPictureRuns() {
    Shell s;
    // Puts the vortices in rows of 16, with x from -14 to 13. Entry 17, for example, lands in the
    // second column of the second row, at (-12.2, -7.1).
    for (int i = 0; i < SingularityCapacity; ++i)
        (void)AppendSingularity(s.model().table, Vortex, -14.0 + (i % 16) * 1.8, -9.0 + (i / 16) * 1.9, 1.0);
    s.window->command(401);
    QVERIFY(s.plot()->pictureRunning());
    // This key, the two clicks and the close request all arrive while the worker draws, and each
    // must be dropped. Acting on them would change the tool or the table under the running
    // picture.
    QTest::keyClick(s.window->editBox(1003), Qt::Key_C, Qt::AltModifier);
    QTest::mouseClick(s.window->client(), Qt::LeftButton, Qt::NoModifier, QPoint(560, 30));
    QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
    s.window->close();
    QCOMPARE(int(s.window->shell().tools.toolMode), 1);
    QCOMPARE(int(s.model().table.count), SingularityCapacity);
    QVERIFY(s.window->isVisible());
    // The close request is ignored silently: no question is put to the user.
    QVERIFY(s.messages.boxes.empty());
    // Ends the long picture early, so the test need not wait for all of it.
    QTest::keyPress(s.window->editBox(1003), Qt::Key_Escape);
    QVERIFY(s.finishPicture());
    QTest::keyRelease(s.window->editBox(1003), Qt::Key_Escape);
}

void PlotWindowTest::emissionBeforeTheFirstGoIsLostOnRepaint() {
    Shell s;
    s.model().uniform.speed = 1.0;
    // Chooses particle emission, which starts a picture of its own on a click.
    s.window->command(402);
    const QImage before = s.plot()->visibleImage().copy();
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-10.0, 2.0));
    QVERIFY(s.finishPicture());
    QCOMPARE(s.window->statusLine().text(0), QString("Done ..."));
    const QImage emitted = s.plot()->visibleImage().copy();
    QVERIFY(CountColour(emitted, 0xFF0000) > 100); // the red particle path
    // An emission by itself does not make a retained picture; only a Go does. The repaint below
    // therefore has nothing to bring the path back from.
    QVERIFY(!s.plot()->retainedValid());
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    QCOMPARE(s.plot()->visibleImage(), before);

    // After a Go the retained picture exists and keeps a flow square.
    s.window->command(401);
    QVERIFY(s.finishPicture());
    // Chooses the flow square, the other emission tool.
    s.window->command(404);
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-10.0, 2.0));
    QVERIFY(s.finishPicture());
    const QImage withSquare = s.plot()->visibleImage().copy();
    QVERIFY(s.plot()->retainedValid());
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    // The table is empty here, so no red source symbol adds to the count and it measures only what
    // was emitted.
    QVERIFY(CountColour(s.plot()->visibleImage(), 0xFF0000) == CountColour(withSquare, 0xFF0000));
}

void PlotWindowTest::emissionOnAnEmptyFlowIsRefused() {
    Shell s;
    // With no uniform speed and no singularity there is nothing to carry the square. The test
    // before this one shows that a uniform speed alone is enough.
    s.window->command(404);
    QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    QVERIFY(!s.plot()->pictureRunning());
    QCOMPARE(s.lastBoxText(), std::string(LoadString(StringId::NothingToDo)));
}

void PlotWindowTest::copyPutsThePictureOnTheClipboard() {
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 2.0, 2.0, 1.0);
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    // Ctrl+Insert is the copy command.
    QTest::keyClick(s.window->editBox(1003), Qt::Key_Insert, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), s.plot()->visibleImage().size());
    const QPoint source = s.pixelOf(2.0, 2.0);
    QCOMPARE(copied.pixel(source + QPoint(-3, -3)) & 0xFFFFFF, Red);
    // The notice is written at the top left.
    int ink = 0;
    // Searches 110 by 16 pixels, 1760 in all, for more than 20 that are not white, so the test
    // does not depend on the font.
    for (int y = 20; y < 36; ++y)
        for (int x = 10; x < 120; ++x)
            ink += (copied.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    QVERIFY(ink > 20);
}

void PlotWindowTest::circulationAndGraphDrags() {
    Shell s;
    (void)AppendSingularity(s.model().table, Vortex, 0.5, 0.5, 2.0);
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    s.window->command(516);
    // The contour from (-3, 3) to (4, -2) has its centre at (0.5, 0.5), just where the vortex
    // stands, so the vortex is well inside.
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 3.0));
    QVERIFY(s.plot()->contourDrag().dragging);
    QCOMPARE(s.plot()->cursorName(), QString("CIRC_CRS"));
    QTest::mouseMove(s.plot(), s.pixelOf(4.0, -2.0));
    // The contour ends where the pointer last moved, not where the button comes up.
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(9.0, -8.0));
    QVERIFY(!s.plot()->contourDrag().dragging);
    QCOMPARE(s.messages.boxes.size(), std::size_t(1));
    QCOMPARE(s.messages.boxes[0].caption, std::string("VELKORA"));
    const QString text = QString::fromStdString(s.messages.boxes[0].text);
    QVERIFY2(text.startsWith(" Circulation = "), qPrintable(text));
    // The vortex of intensity 2 gives a circulation of about -2, so the sum with 2 is near 0. Text
    // that is not a number parses as 0, which leaves 2 and fails.
    QVERIFY2(std::abs(text.section('=', 1).toDouble() + 2.0) < 0.1, qPrintable(text));
    // The rubber band is gone again: only axes and symbols remain.
    s.plot()->flushRepaint();
    QCOMPARE(s.plot()->visibleImage(), AxesAndSymbols(s));

    // A graph line draws its bars over the plot.
    s.window->command(517);
    // Counted after the contour has been erased, so only the bars of the graph can add to it.
    const int before = CountInk(s.plot()->visibleImage());
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-10.0, -4.0));
    QTest::mouseMove(s.plot(), s.pixelOf(10.0, -4.0));
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(10.0, -4.0));
    QVERIFY(CountInk(s.plot()->visibleImage()) > before + 200);
}

namespace {

/// Grabs the plot window as the screen shows it when a message box opens, then answers as recorded.
class ScreenGrabbingMessages final : public Messages {
  public:
    // Keeps references only, so the recorder and the shell must both outlive this object.
    ScreenGrabbingMessages(RecordingMessages& inner, const Shell& shell) : inner_(inner), shell_(shell) {}
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override {
        // The grab works in coordinates of the top-level window, so the plot's rectangle is mapped
        // into it first.
        const QRect plot(shell_.plot()->mapTo(shell_.window.get(), QPoint(0, 0)), shell_.plot()->size());
        // The grab comes before the box is passed on, so it holds what the user would see behind
        // the box. It is converted to RGB32 because images of different formats never compare
        // equal.
        screens.push_back(
            shell_.window->screen()
                ->grabWindow(shell_.window->winId(), plot.x(), plot.y(), plot.width(), plot.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32));
        // Passing the call on keeps the box in the shell's recorder, where the test checks its
        // text.
        return inner_.Show(owner, text, caption, icon, buttons);
    }
    std::vector<QImage> screens;

  private:
    RecordingMessages& inner_;
    const Shell& shell_;
};

} // namespace

void PlotWindowTest::aDragEndsOnReleaseThoughAKeySwitchedTheMode_data() {
    QTest::addColumn<int>("dragMode");         // the command of the mode the drag begins in
    QTest::addColumn<int>("key");              // with Alt, switches the mode while the button is down
    QTest::addColumn<int>("modeAfter");        // the mode that key chooses
    QTest::addColumn<QString>("cursorDuring"); // after the switch, while the button is still down
    QTest::addColumn<QString>("cursorAfter");  // after the release
    QTest::addColumn<bool>("moves");           // the drag carries the singularity to the release point
    // The moved singularity's box does not keep its cursor; the contour's rubber band does.
    QTest::addRow("move, then particle emission")
        << 514 << int(Qt::Key_P) << int(ParticleEmissionTool) << "PEMI_CRS"
        << "PEMI_CRS" << true;
    QTest::addRow("circulation, then insert") << 516 << int(Qt::Key_M) << int(InsertTool) << "CIRC_CRS"
                                              << "PUITS_CRS" << false;
}

void PlotWindowTest::aDragEndsOnReleaseThoughAKeySwitchedTheMode() {
    QFETCH(int, dragMode);
    QFETCH(int, key);
    QFETCH(int, modeAfter);
    QFETCH(QString, cursorDuring);
    QFETCH(QString, cursorAfter);
    QFETCH(bool, moves);
    Shell s;
    (void)AppendSingularity(s.model().table, Source, 4.0, 3.0, 1.0);
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    s.window->command(dragMode);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, 3.0));
    // One check serves both rows: the move mode grabs the source under the pointer, while the
    // circulation mode starts a contour at the same point.
    QVERIFY(s.plot()->moveDrag().dragging || s.plot()->contourDrag().dragging);
    const QPoint to = s.pixelOf(-2.0, -5.0);
    QTest::mouseMove(s.plot(), to);

    // The key goes to the edit box, as it would from a user whose keyboard focus is there, while
    // the mouse button stays down on the plot.
    QTest::keyClick(s.window->editBox(1003), Qt::Key(key), Qt::AltModifier);
    QCOMPARE(int(s.window->shell().tools.toolMode), modeAfter);
    // One pixel further, since the cursor is chosen again only when the pointer moves.
    QTest::mouseMove(s.plot(), to + QPoint(1, 1));
    QCOMPARE(s.plot()->cursorName(), cursorDuring);
    // Nothing of the new mode happens to a drag of the old one.
    QVERIFY(!s.plot()->pictureRunning());

    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(!s.plot()->moveDrag().dragging);
    QVERIFY(!s.plot()->contourDrag().dragging);
    // A drag that missed its release because of the new mode would still hold the mouse here.
    QVERIFY(QWidget::mouseGrabber() == nullptr);
    // No pointer move comes between the release and this check, so the release itself has to
    // choose the cursor: in the second row it goes from CIRC_CRS to PUITS_CRS.
    QCOMPARE(s.plot()->cursorName(), cursorAfter);
    // The release must not act as a click of the new mode either, so nothing is inserted.
    QCOMPARE(int(s.model().table.count), 1);
    // The mode at the release decides what a contour makes: the insert mode makes nothing.
    QVERIFY(s.messages.boxes.empty());
    // In the first row the source ends at the release point although the mode is no longer move;
    // in the second it stays at (4, 3).
    QCOMPARE(s.model().table[0].x, moves ? WindowToWorldX(s.view(), to.x()) : 4.0);
    QCOMPARE(s.model().table[0].y, moves ? WindowToWorldY(s.view(), to.y()) : 3.0);
}

void PlotWindowTest::circulationErasesTheContourOnScreenBeforeItsBox() {
    // 801 chooses the rectangle and 802 the ellipse, each with a shell of its own.
    for (int shape : {801, 802}) {
        Shell s;
        ScreenGrabbingMessages grabbing(s.messages, s);
        // Has to be in place before the release, because that is when the result box opens.
        s.services.messages = &grabbing;
        (void)AppendSingularity(s.model().table, Vortex, 0.5, 0.5, 2.0);
        s.plot()->invalidate(true);
        s.plot()->flushRepaint();
        s.window->command(516);
        s.window->command(shape);
        QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 3.0));
        QTest::mouseMove(s.plot(), s.pixelOf(4.0, -2.0));
        // The dotted contour is on the screen while the button is held.
        s.plot()->repaint();
        const QImage clean = AxesAndSymbols(s);
        // Shows that the contour really was drawn. Without this the comparison after the release
        // would pass even if nothing had ever appeared.
        QVERIFY(s.plot()->visibleImage() != clean);
        QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, -2.0));
        QCOMPARE(s.messages.boxes.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(s.messages.boxes[0].text).startsWith(" Circulation = "));
        QCOMPARE(grabbing.screens.size(), std::size_t(1));
        QCOMPARE(grabbing.screens[0].size(), clean.size());
        // The grab was taken as the box opened, so equality means that the contour had left the
        // screen by then and not only the image in memory.
        QVERIFY2(grabbing.screens[0] == clean,
                 shape == 801 ? "rectangle still shown" : "ellipse still shown");
        // The recorder declared in this loop is destroyed before the shell, so the shell gets its
        // own one back first.
        s.services.messages = &s.messages;
    }
}

void PlotWindowTest::circulationWithoutPointsSaysWhy_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("shape");
    QTest::addColumn<bool>("refused");
    QTest::newRow("0, rectangle") << 0 << 801 << true;
    QTest::newRow("0, ellipse") << 0 << 802 << true;
    QTest::newRow("-5, rectangle") << -5 << 801 << true;
    // The cast makes the value an int, the type declared for the column; Qt Test stops on a row
    // whose type differs.
    QTest::newRow("lowest, ellipse") << int(std::numeric_limits<std::int32_t>::min()) << 802 << true;
    // The smallest count that is accepted, right beside the refused 0.
    QTest::newRow("1, rectangle") << 1 << 801 << false;
}

void PlotWindowTest::circulationWithoutPointsSaysWhy() {
    QFETCH(int, points);
    QFETCH(int, shape);
    QFETCH(bool, refused);
    Shell s;
    (void)AppendSingularity(s.model().table, Vortex, 0.5, 0.5, 2.0);
    s.plot()->invalidate(true);
    s.plot()->flushRepaint();
    // Set directly, which lets the rows use values whatever an input field would accept.
    s.window->shell().circulationPointCount = points;
    s.window->command(516);
    s.window->command(shape);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 3.0));
    QTest::mouseMove(s.plot(), s.pixelOf(4.0, -2.0));
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, -2.0));
    const QString status = s.window->statusLine().text(0);
    // The accepted row ends here with its one result box, and the checks below are for refused
    // counts only.
    if (!refused) {
        QCOMPARE(s.messages.boxes.size(), std::size_t(1));
        QVERIFY2(!status.contains("positive"), qPrintable(status));
        return;
    }
    QVERIFY(s.messages.boxes.empty());
    QVERIFY2(status.contains("number of points") && status.contains("must be positive"), qPrintable(status));
    // Nothing drawn: the contour is erased and no result follows.
    s.plot()->flushRepaint();
    QCOMPARE(s.plot()->visibleImage(), AxesAndSymbols(s));
}

void PlotWindowTest::longCirculationShowsProgressAndStopsOnEscape() {
    Shell s;
    (void)AppendSingularity(s.model().table, Vortex, 0.5, 0.5, 2.0);
    s.window->shell().circulationPointCount = 2'000'000'000; // hours of walking
    s.window->command(516);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 3.0));
    QTest::mouseMove(s.plot(), s.pixelOf(4.0, -2.0));
    // Once the walk has run a moment its progress shows; then the user presses Escape. A right click
    // meanwhile must not insert anything.
    QString progress;
    // The timer has to be armed before the release, because the release does not return until the
    // walk has ended. The walk lets events through, and that is how this code gets to run in the
    // middle of it.
    QTimer::singleShot(1000, s.window.get(), [&] {
        progress = s.window->statusLine().text(1);
        QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, QPoint(30, 30));
        QTest::keyPress(s.window->editBox(1003), Qt::Key_Escape);
    });
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, -2.0));
    QTest::keyRelease(s.window->editBox(1003), Qt::Key_Escape);
    QVERIFY2(progress.startsWith("Circulation ") && progress.contains(" % "), qPrintable(progress));
    QVERIFY(s.messages.boxes.empty()); // stopped: no result to show
    // The right click made during the walk was dropped, so the vortex is still the only entry.
    QCOMPARE(int(s.model().table.count), 1);
    // A stopped walk ends with the same status text as a finished one; only the absence of a box
    // tells them apart.
    QCOMPARE(s.window->statusLine().text(0), QString("Done ..."));
    QVERIFY(!s.plot()->pictureRunning());
}

void PlotWindowTest::closingTheProgramDuringAGoStopsIt() {
    Shell s;
    for (int i = 0; i < SingularityCapacity; ++i)
        (void)AppendSingularity(s.model().table, Vortex, -14.0 + (i % 16) * 1.8, -9.0 + (i / 16) * 1.9, 1.0);
    s.window->command(401);
    QVERIFY(s.plot()->pictureRunning());
    // Destroying the window (the program ending) stops the picture and waits for its thread.
    s.window.reset();
    // No override cursor may outlive the window, since it belongs to the application and would
    // stay on.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void PlotWindowTest::colourMapHandsItsRangeToTheScale() {
    // The colour grid follows the screen (HORZRES x VERTRES), so the window stays within it here.
    Shell s(QSize(760, 540));
    // States the condition that the size chosen above is meant to meet, so that on a smaller
    // screen the test fails here and not in the colour count.
    QVERIFY(s.plot()->width() <= s.plot()->deviceSize().width());
    s.model().uniform.speed = 1.0;
    (void)AppendSingularity(s.model().table, Vortex, 1.0, 1.0, 3.0);
    // Before any colour map the scale holds a default range, so the range read later must have
    // come from the Go.
    QCOMPARE(s.window->colourScaleWindow()->scaleRange(), ScaleRange{});
    QTest::keyClick(s.window->editBox(1003), Qt::Key_2, Qt::AltModifier); // PHI
    s.window->command(401);
    QVERIFY(s.finishPicture());
    const ScaleRange range = s.window->colourScaleWindow()->scaleRange();
    // The comparison is strict: a range that was never handed over, or one with equal ends, would
    // fail here.
    QVERIFY2(range.low < range.high, qPrintable(QString("%1 %2").arg(range.low).arg(range.high)));
    // Nearly every pixel of the plot is painted from the palette.
    QVERIFY(CountColour(s.plot()->visibleImage(), 0xFFFFFF) < s.plot()->width() * s.plot()->height() / 100);
}

// Supplies main with a QApplication, which the widgets need. The class is declared in a source
// file, so its generated moc code has to be included below.
QTEST_MAIN(PlotWindowTest)
#include "plot_window_test.moc"
