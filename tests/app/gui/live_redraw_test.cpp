// SPDX-License-Identifier: MIT
// Options "Live Redraw": off until switched on and remembered; a dragged singularity carries the picture
// along in frames that never queue, the drop ends on exactly the picture "Go" draws, and the edits made on
// the plot or in the uniform-flow boxes redraw at once.

#include <QAction>
#include <QLineEdit>

#include "app/plot_pictures.h"
#include "platform/settings_file.h"
#include "shell_fixture.h"
#include "visual/flow_picture.h"

using namespace velkora;
using namespace velkora::test;

namespace {

/// A vortex in a uniform flow with a source beside it: every picture has something to show near both.
void VortexBesideASource(FlowModel& m) {
    m.uniform = {1.0, 0.0};
    (void)AppendSingularity(m.table, Vortex, -3.0, 2.0, 6.0);
    (void)AppendSingularity(m.table, Source, 4.0, -2.0, 3.0);
}

void WaitForFrames(Shell& s) {
    QElapsedTimer t;
    t.start();
    while ((s.plot()->liveFrameRunning() || s.plot()->pictureRunning()) && t.elapsed() < 30000)
        QTest::qWait(5);
    QVERIFY(!s.plot()->liveFrameRunning());
    QVERIFY(s.finishPicture());
}

/// Picks a Flow-Lines picture, draws it with Go, and drags the vortex along `path` with the move tool,
/// dropping it a little beyond the last point, so that no frame shows the final state.
void DragTheVortex(Shell& s, int kind, const std::vector<QPoint>& path, bool waitEachFrame) {
    s.window->command(cmd::FlowLinesFirst + kind - 1);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    s.window->command(cmd::MoveMode);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 2.0));
    QVERIFY(s.plot()->moveDrag().dragging);
    for (const QPoint& p : path) {
        QTest::mouseMove(s.plot(), p);
        if (waitEachFrame) WaitForFrames(s);
    }
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, path.back() + QPoint(9, 7));
    WaitForFrames(s);
}

} // namespace

class LiveRedrawTest : public QObject {
    Q_OBJECT
  private slots:
    void offByDefaultAfterASeparatorAndRemembered();
    void dropEndsOnThePictureGoDraws_data();
    void dropEndsOnThePictureGoDraws();
    void framesFollowThePointerWithoutTouchingTheModel();
    void framesNeverQueue();
    void editsRedrawAtOnce();
};

void LiveRedrawTest::offByDefaultAfterASeparatorAndRemembered() {
    Shell s;
    QAction* live = s.window->action(cmd::LiveRedraw);
    QVERIFY(live != nullptr);
    QVERIFY(!live->isChecked());
    QVERIFY(!s.plot()->liveRedraw);
    // In a group of its own near the end of its menu, before the view items.
    const QList<QAction*> items = live->associatedObjects().isEmpty()
                                      ? QList<QAction*>()
                                      : qobject_cast<QMenu*>(live->associatedObjects().front())->actions();
    const qsizetype at = items.indexOf(live);
    QVERIFY(at >= 1 && at + 2 < items.size());
    QVERIFY(items[at - 1]->isSeparator());
    QVERIFY(items[at + 1]->isSeparator());
    QCOMPARE(items[at + 2], s.window->action(cmd::ZoomIn));

    s.window->command(cmd::LiveRedraw);
    QVERIFY(s.plot()->liveRedraw);
    QVERIFY(live->isChecked());
    // In the program's own options file beside the settings file, which keeps only the installer's keys.
    const std::string settings = (s.config.path() + "/VELKORA.INI").toStdString();
    const std::string options = (s.config.path() + "/velkora.conf").toStdString();
    QCOMPARE(ReadSettingsValue(options, "OPTIONS", "liveRedraw", "?"), std::string("1"));
    QCOMPARE(ReadSettingsValue(settings, "OPTIONS", "liveRedraw", "?"), std::string("?"));
    {
        // A new window of the same user starts with it on.
        auto second = std::make_unique<MainWindow>(s.services);
        QVERIFY(second->plotWindow()->liveRedraw);
    }
    s.window->command(cmd::LiveRedraw);
    QVERIFY(!s.plot()->liveRedraw);
    QCOMPARE(ReadSettingsValue(options, "OPTIONS", "liveRedraw", "?"), std::string("0"));
    QCOMPARE(ReadSettingsValue(settings, "OPTIONS", "liveRedraw", "?"), std::string("?"));
}

void LiveRedrawTest::dropEndsOnThePictureGoDraws_data() {
    QTest::addColumn<int>("kind");
    for (const FlowLineKind k : AllFlowLineKinds)
        QTest::addRow("%s", std::string(FlowLineKindName(k)).c_str()) << static_cast<int>(k);
}

void LiveRedrawTest::dropEndsOnThePictureGoDraws() {
    QFETCH(int, kind);
    const std::vector<QPoint> path = {QPoint(300, 250), QPoint(340, 280), QPoint(420, 330), QPoint(460, 300)};

    Shell live;
    VortexBesideASource(live.model());
    live.window->command(cmd::LiveRedraw);
    DragTheVortex(live, kind, path, true);
    QVERIFY(live.plot()->liveFramesShown() >= 1);

    Shell still;
    VortexBesideASource(still.model());
    DragTheVortex(still, kind, path, false);
    QCOMPARE(still.plot()->liveFramesShown(), 0L);
    still.window->command(cmd::Go);
    QVERIFY(still.finishPicture());

    QCOMPARE(live.model().table[0].x, still.model().table[0].x);
    QCOMPARE(live.model().table[0].y, still.model().table[0].y);
    const QImage& a = live.plot()->visibleImage();
    const QImage& b = still.plot()->visibleImage();
    QCOMPARE(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    QCOMPARE(differing, 0);
    QVERIFY(CountInk(a) > 0);
}

void LiveRedrawTest::framesFollowThePointerWithoutTouchingTheModel() {
    Shell s;
    VortexBesideASource(s.model());
    s.window->command(cmd::LiveRedraw);
    s.window->command(cmd::FlowLinesFirst + static_cast<int>(FlowLineKind::PsiMap) - 1);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    const long goes = s.plot()->goCount();
    const QImage picture = s.plot()->visibleImage().copy();
    s.window->command(cmd::MoveMode);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 2.0));
    const QPoint to = s.pixelOf(5.0, 4.0);
    QTest::mouseMove(s.plot(), to);
    WaitForFrames(s);
    QCOMPARE(s.plot()->liveFramesShown(), 1L);
    QCOMPARE(s.plot()->goCount(), goes);
    // The model keeps the old place until the drop; the frame shows the vortex at the pointer instead of the
    // not-xor box.
    QCOMPARE(s.model().table[0].x, -3.0);
    QCOMPARE(s.plot()->moveDrag().box, s.pixelOf(-3.0, 2.0));
    QVERIFY(s.plot()->visibleImage() != picture);
    QImage expected(s.plot()->visibleImage().size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        FlowModel moved = s.model();
        moved.table[0].x = WindowToWorldX(s.view(), to.x());
        moved.table[0].y = WindowToWorldY(s.view(), to.y());
        auto surface = SurfaceOnImage(expected, s.plot()->deviceSize());
        NeverEscape never;
        PictureContext ctx{moved, s.view(), *surface, never};
        DrawPlotAxes(ctx);
        DrawPlotSymbols(ctx);
        ScaleRangeStore scale;
        QVERIFY(Completed(DrawGoPicture(FlowLineKind::PsiMap, ctx, *s.plot()->palette, scale)));
    }
    QVERIFY(s.plot()->visibleImage() == expected);
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, to);
    WaitForFrames(s);
    QCOMPARE(s.plot()->goCount(), goes + 1);
    QCOMPARE(s.model().table[0].x, WindowToWorldX(s.view(), to.x()));
}

void LiveRedrawTest::framesNeverQueue() {
    Shell s;
    VortexBesideASource(s.model());
    s.window->command(cmd::LiveRedraw);
    s.window->command(cmd::FlowLinesFirst + static_cast<int>(FlowLineKind::StreamBands) - 1);
    s.window->command(cmd::MoveMode);
    QTest::mousePress(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(-3.0, 2.0));
    // Twenty pointer positions arrive while the first frame is still being drawn: no event is processed in
    // between, so no frame can finish.
    for (int i = 0; i < 20; ++i)
        QTest::mouseMove(s.plot(), QPoint(200 + 10 * i, 300), -1);
    WaitForFrames(s);
    // The first frame, then one from the latest position; the eighteen in between were never drawn.
    QCOMPARE(s.plot()->liveFramesShown(), 2L);
    QCOMPARE(s.plot()->moveDrag().pointer, QPoint(390, 300));
    QTest::mouseRelease(s.plot(), Qt::LeftButton, Qt::NoModifier, QPoint(390, 300));
    WaitForFrames(s);
    QCOMPARE(s.plot()->liveFramesShown(), 2L);
    QCOMPARE(s.plot()->goCount(), 1L);
}

void LiveRedrawTest::editsRedrawAtOnce() {
    const struct {
        const char* name;
        bool live;
    } cases[] = {{"off", false}, {"on", true}};
    for (const auto& c : cases) {
        Shell s;
        VortexBesideASource(s.model());
        if (c.live) s.window->command(cmd::LiveRedraw);
        long goes = 0;
        auto expectGo = [&](const char* what) {
            QVERIFY(s.finishPicture());
            if (c.live) ++goes;
            QVERIFY2(s.plot()->goCount() == goes,
                     (std::string(what) + " " + std::to_string(s.plot()->goCount()) + " vs " +
                      std::to_string(goes))
                         .c_str());
        };
        // Insert by a right click.
        QTest::mouseClick(s.plot(), Qt::RightButton, Qt::NoModifier, s.pixelOf(6.0, 5.0) + QPoint(1, 1));
        expectGo(c.name);
        // A new speed, on Enter in its box.
        auto* speed = s.window->findChild<QLineEdit*>(QStringLiteral("box%1").arg(cmd::SpeedBox));
        QVERIFY(speed != nullptr);
        speed->setFocus();
        speed->selectAll();
        QTest::keyClicks(speed, "2");
        QCOMPARE(s.model().uniform.speed, 2.0);
        QVERIFY2(s.plot()->goCount() == goes, "typing alone does not redraw");
        QTest::keyClick(speed, Qt::Key_Return);
        expectGo(c.name);
        // Delete with the delete tool.
        s.window->command(cmd::DeleteMode);
        QTest::mouseClick(s.plot(), Qt::LeftButton, Qt::NoModifier, s.pixelOf(4.0, -2.0));
        QCOMPARE(s.model().table.count, 2);
        expectGo(c.name);
    }
}

QTEST_MAIN(LiveRedrawTest)
#include "live_redraw_test.moc"
