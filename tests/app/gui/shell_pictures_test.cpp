// SPDX-License-Identifier: MIT
// The pictures drawn for the shell: cursors carry their hot spots where their pictures point, the icon
// strip's pressed cells differ from the normal ones, every command button has its faces.

#include <QtTest>

#include "document/tool_state.h"
#include "gui/shell_pictures.h"

using namespace velkora;

// Checks the shell's pictures by asking for them by name, cell number or button id and reading
// their sizes and pixels, with no main window and no stored reference images. The cursor slot runs
// once for each row its _data slot adds, while the other two slots loop over cells and ids
// themselves. A failing check returns from its slot, so in those loops the cells or ids after the
// first failure are not looked at.
class ShellPicturesTest : public QObject {
    Q_OBJECT
  private slots:
    void cursorsPointWithTheirHotSpots_data();
    void cursorsPointWithTheirHotSpots();
    void pressedCellsAreColouredVariants();
    void buttonFacesShowTheirState();
};

void ShellPicturesTest::cursorsPointWithTheirHotSpots_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::addColumn<bool>("inkAtHotSpot");
    QTest::newRow("source") << "SOURCE_CRS" << QPoint(3, 3) << true;
    QTest::newRow("sink") << "PUITS_CRS" << QPoint(3, 3) << true;
    QTest::newRow("vortex, positive") << "VORTEXN_CRS" << QPoint(4, 4) << true;
    QTest::newRow("vortex, negative") << "VORTEXP_CRS" << QPoint(3, 3) << true;
    QTest::newRow("dipole") << "DIPOLE_CRS" << QPoint(5, 4) << true;
    QTest::newRow("move") << "MOVE_CRS" << QPoint(5, 1) << true;
    // The scissors cut between their blade tips, where there is no ink.
    QTest::newRow("cut") << "CUT_CRS" << QPoint(11, 3) << false;
    QTest::newRow("particle") << "PEMI_CRS" << QPoint(3, 3) << true;
    QTest::newRow("square") << "PMSQR_CRS" << QPoint(5, 5) << true;
    QTest::newRow("contour") << "CIRC_CRS" << QPoint(5, 5) << true;
    QTest::newRow("palette pick") << "PAL_CRS" << QPoint(2, 13) << true;
}

void ShellPicturesTest::cursorsPointWithTheirHotSpots() {
    QFETCH(QString, name);
    QFETCH(QPoint, hotSpot);
    QFETCH(bool, inkAtHotSpot);
    bool ok = false;
    const QCursor cursor = ShellCursor(name, &ok);
    QVERIFY(ok);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    const QImage image = cursor.pixmap().toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    int alpha = 0;
    // Takes the strongest alpha in the 3 by 3 block around the hot spot, so ink one pixel off
    // still counts. A hot spot must lie at least one pixel inside the picture: for the move cursor
    // at (5, 1) the block covers y 0 to 2.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            alpha = std::max(alpha, qAlpha(image.pixel(hotSpot + QPoint(dx, dy))));
    if (inkAtHotSpot) QVERIFY2(alpha > 100, qPrintable(QString::number(alpha)));
    // Starts true, so the check below proves that the call for an unknown name cleared it.
    bool unknownOk = true;
    (void)ShellCursor("NO_SUCH_CRS", &unknownOk);
    QVERIFY(!unknownOk);
}

void ShellPicturesTest::pressedCellsAreColouredVariants() {
    for (int cell = 1; cell <= IconCellCount; ++cell) {
        const QImage normal = IconCellPicture(cell, false);
        const QImage pressed = IconCellPicture(cell, true);
        QCOMPARE(normal.size(), QSize(24, 24));
        QVERIFY(normal != pressed);
        // The glyph is drawn: dark ink in the normal cell, coloured ink in the pressed one.
        int dark = 0, coloured = 0;
        // Leaves out a border of three pixels and looks at the middle 18 by 18, so the cell's edge
        // cannot pass for its glyph.
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 21; ++x) {
                const QColor n = normal.pixelColor(x, y), p = pressed.pixelColor(x, y);
                dark += n.value() < 80;
                // The value limit keeps near-black out: a pixel such as (10, 0, 0) has full
                // saturation but a value of 10.
                coloured += p.saturation() > 150 && p.value() > 60;
            }
        QVERIFY2(dark > 10, qPrintable(QString("cell %1").arg(cell)));
        QVERIFY2(coloured > 10, qPrintable(QString("cell %1").arg(cell)));
    }
}

void ShellPicturesTest::buttonFacesShowTheirState() {
    for (int id = 601; id <= 607; ++id) {
        const QImage normal = ButtonFace(id, ButtonFaceState::Normal);
        QCOMPARE(normal.size(), QSize(24, 24));
        QVERIFY(normal != ButtonFace(id, ButtonFaceState::Pressed));
        QVERIFY(normal != ButtonFace(id, ButtonFaceState::Focused));
        // Compares neighbours in a ring: 601 with 602 and so on, then 607 with 601.
        QVERIFY(normal != ButtonFace(id == 607 ? 601 : id + 1, ButtonFaceState::Normal));
    }
    QVERIFY(!ProductIcon().isNull());
    QVERIFY(!AlphaPicture().isNull() && !SpeedPicture().isNull());
}

QTEST_MAIN(ShellPicturesTest)
#include "shell_pictures_test.moc"
