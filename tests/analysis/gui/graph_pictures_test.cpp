// SPDX-License-Identifier: MIT
#include <QDir>
#include <QImage>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/circulation.h"
#include "analysis/contour_drag.h"
#include "analysis/graph_mode.h"
#include "platform/qt/painter_surface.h"
#include "support/recording_services.h"
#include "view/plot_painter.h"
#include "visual/trajectory_picture.h"

using namespace velkora;

namespace {

constexpr int W = 900;
constexpr int H = 600;

ColorRef ColorAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return MakeColorRef(qRed(p), qGreen(p), qBlue(p));
}

/// A Rankine body: a source and a sink of strength 10 at x = -3 and 3 in a uniform flow along +x.
FlowModel RankineBody() {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    (void)AppendSingularity(m.table, Source, -3.0, 0.0, 10.0);
    (void)AppendSingularity(m.table, Source, 3.0, 0.0, -10.0);
    return m;
}

/// Where graph-colour pixels lie: their count and the extreme rows.
struct GraphPixels {
    int count = 0;
    int top = H;
    int bottom = -1;
};

GraphPixels FindGraphPixels(const QImage& image, ColorRef graph) {
    GraphPixels g;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ColorAt(image, x, y) != graph) continue;
            ++g.count;
            g.top = std::min(g.top, y);
            g.bottom = std::max(g.bottom, y);
        }
    }
    return g;
}

QString PictureDir() {
    const QString dir = QStringLiteral(VELKORA_BINARY_DIR "/pictures");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

/// Graphs dragged with the graph tool over the trajectory picture of a Rankine body, one picture per
/// quantity, written as PNG files into the build directory to be looked at.
class GraphPicturesTest : public QObject {
    Q_OBJECT

  private:
    FlowModel model_ = RankineBody();
    ViewTransform view_;
    QImage flowPicture_;

    /// Drags a line with the graph tool from a to b through one intermediate point.
    void DragGraph(QImage& image, FlowLineKind flowLineKind, PixelPoint a, PixelPoint b) {
        PainterSurface surface(image, W, H);
        NeverEscape escape;
        velkora::test::RecordingMessages messages;
        ContourDrag drag;
        BeginContourDrag(drag, a);
        MoveContourDrag(drag, {(a.x + b.x) / 2, (a.y + b.y) / 2 + 7}, surface, GraphTool, RectangularContour);
        MoveContourDrag(drag, b, surface, GraphTool, RectangularContour);
        ContourToolContext ctx{{model_, view_, surface, escape}, messages,     GraphTool, RectangularContour,
                               DefaultCirculationPointCount,     flowLineKind, {}};
        const ContourOutcome out = FinishContour(drag, ctx);
        QCOMPARE(out.kind, ContourOutcome::Kind::Graph);
        QVERIFY(messages.boxes.empty());
    }

  private slots:
    void initTestCase() {
        FitView(view_, model_.bounds, W, H, -15, -10, 15, 10);
        flowPicture_ = QImage(W, H, QImage::Format_RGB32);
        flowPicture_.fill(Qt::white);
        PainterSurface surface(flowPicture_, W, H);
        NeverEscape escape;
        PictureContext ctx{model_, view_, surface, escape};
        ScopedPen nullPen(surface, Pen::Null());
        (void)DrawTrajectoryPicture(ctx);
        DrawAxes(surface, model_, view_);
        DrawSingularitySymbols(surface, model_.table, view_);
        QVERIFY(FindGraphPixels(flowPicture_, model_.drawColors.graph).count == 0);
    }

    void graphs_data() {
        QTest::addColumn<int>("flowLineKind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ax");
        QTest::addColumn<int>("ay");
        QTest::addColumn<int>("bx");
        QTest::addColumn<int>("by");
        // World (-12, 4) to (12, 4): above the body, left to right.
        QTest::newRow("across") << 1 << "across" << 90 << 180 << 810 << 180;
        // World (-12, -5) to (12, -5).
        QTest::newRow("phi") << 2 << "phi" << 90 << 450 << 810 << 450;
        // World (1, -9) to (1, 9): a vertical line drawn upwards through the body.
        QTest::newRow("psi") << 3 << "psi" << 480 << 570 << 480 << 30;
        // World (12, 2.5) to (-12, 2.5): right to left, so the bars hang below the line.
        QTest::newRow("pi") << 5 << "pi" << 810 << 225 << 90 << 225;
    }

    void graphs() {
        QFETCH(int, flowLineKind);
        QFETCH(QString, name);
        QFETCH(int, ax);
        QFETCH(int, ay);
        QFETCH(int, bx);
        QFETCH(int, by);
        QImage image = flowPicture_.copy();
        DragGraph(image, static_cast<FlowLineKind>(flowLineKind), {ax, ay}, {bx, by});
        QVERIFY(image.save(PictureDir() + "/graph_" + name + ".png", "PNG"));

        const ColorRef graph = model_.drawColors.graph;
        const GraphPixels g = FindGraphPixels(image, graph);
        QVERIFY2(g.count > 300, qPrintable(QString::number(g.count)));
        const int hsPixels = static_cast<int>((model_.bounds.xmax - model_.bounds.xmin) / 7.0 * view_.sx);
        if (name == "across") {
            // The flow rises over the front of the body and falls behind it: bars on both sides.
            QVERIFY(g.top < ay - 10);
            QVERIFY(g.bottom > ay + 10);
        } else if (name == "pi") {
            // Every squared speed is positive: bars start at the line and hang below it (drawn leftwards,
            // the normal points down); the longest is hs.
            QVERIFY2(g.top >= ay, qPrintable(QString::number(g.top)));
            QVERIFY(std::abs(g.bottom - (ay + hsPixels)) <= 2);
        } else if (name == "psi") {
            // A vertical line: the graph spans the line's rows; the bars stand to its left or right.
            QVERIFY(g.top <= by + 1);
            QVERIFY(g.bottom >= ay - 2);
        }
        // Away from the graph's band the flow picture is untouched.
        const int rowsFrom = std::max(0, std::min(g.top, std::min(ay, by)) - 20);
        const int rowsTo = std::min(H, std::max(g.bottom, std::max(ay, by)) + 20);
        const int colsFrom = std::max(0, std::min(ax, bx) - hsPixels - 40);
        const int colsTo = std::min(W, std::max(ax, bx) + hsPixels + 40);
        for (int y = 0; y < H; y += 3) {
            for (int x = 0; x < W; x += 3) {
                if (y >= rowsFrom && y < rowsTo && x >= colsFrom && x < colsTo) continue;
                QCOMPARE(image.pixel(x, y), flowPicture_.pixel(x, y));
            }
        }
    }

    /// The circulation tool over the same picture: the rubber band shows while dragging and is gone after
    /// the release, which reports the body's circulation (0).
    void circulationLeavesThePicture() {
        for (const std::int16_t shape : {RectangularContour, EllipticalContour}) {
            QImage image = flowPicture_.copy();
            PainterSurface surface(image, W, H);
            NeverEscape escape;
            velkora::test::RecordingMessages messages;
            ContourDrag drag;
            BeginContourDrag(drag, {240, 150});
            MoveContourDrag(drag, {400, 300}, surface, CirculationTool, shape);
            MoveContourDrag(drag, {660, 450}, surface, CirculationTool, shape);
            QVERIFY(image != flowPicture_);
            image.save(PictureDir() + (shape == RectangularContour ? "/circulation_rectangle_band.png"
                                                                   : "/circulation_ellipse_band.png"),
                       "PNG");
            ContourToolContext ctx{{model_, view_, surface, escape},
                                   messages,
                                   CirculationTool,
                                   shape,
                                   DefaultCirculationPointCount,
                                   FlowLineKind::Trajectories,
                                   {}};
            const ContourOutcome out = FinishContour(drag, ctx);
            QCOMPARE(out.kind, ContourOutcome::Kind::Circulation);
            QVERIFY(image == flowPicture_);
            QCOMPARE(messages.boxes.size(), std::size_t{1});
            // Around a source and a sink of equal strength: zero up to the walk's error, of either sign.
            QVERIFY(std::abs(out.circulation) < 0.005);
            const QString text = QString::fromStdString(messages.boxes[0].text);
            QVERIFY2(text == " Circulation = 0.00" || text == " Circulation = -0.00", qPrintable(text));
        }
    }
};

QTEST_MAIN(GraphPicturesTest)
#include "graph_pictures_test.moc"
