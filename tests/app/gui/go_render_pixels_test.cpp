// SPDX-License-Identifier: MIT
// "Go" in the window and `velkora render` on the command line draw through one picture dispatch: for
// every Flow-Lines picture, the same flow at the same window and device size gives the same pixels.

#include <QImage>
#include <QProcess>
#include <QtTest>
#include <fstream>

#include "model/workfile.h"
#include "shell_fixture.h"
#include "visual/flow_picture.h"

using namespace velkora;
using namespace velkora::test;

class GoRenderPixelsTest : public QObject {
    Q_OBJECT
  private slots:
    void goAndRenderDrawTheSamePixels_data();
    void goAndRenderDrawTheSamePixels();
};

void GoRenderPixelsTest::goAndRenderDrawTheSamePixels_data() {
    QTest::addColumn<int>("kind");
    for (const FlowLineKind k : AllFlowLineKinds)
        QTest::newRow(std::string(FlowLineKindName(k)).c_str()) << static_cast<int>(k);
}

void GoRenderPixelsTest::goAndRenderDrawTheSamePixels() {
    QFETCH(int, kind);
    const auto flowLineKind = static_cast<FlowLineKind>(kind);
    Shell s;

    // A flow with every kind of singularity, so that each picture has rings, spirals and cut-offs.
    FlowModel flow;
    flow.uniform = {1.0, 0.2};
    (void)AppendSingularity(flow.table, Source, -4.0, 1.0, 6.0);
    (void)AppendSingularity(flow.table, Source, 4.0, -1.0, -6.0);
    (void)AppendSingularity(flow.table, Vortex, 0.5, 4.0, 8.0);
    (void)AppendSingularity(flow.table, Dipole, -1.0, -4.5, 10.0);
    const QString path = s.config.filePath("flow.xyb");
    {
        const std::vector<std::uint8_t> bytes = EncodeWorkfile(flow);
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    s.files.next = path.toStdString();
    s.window->command(cmd::Open);
    QCOMPARE(s.model().table.count, 4);
    s.window->command(cmd::FlowLinesFirst - 1 + kind);
    QCOMPARE(s.window->shell().tools.flowLineKind, flowLineKind);
    s.window->command(cmd::Go);
    QVERIFY(s.finishPicture());
    const QImage go = s.plot()->visibleImage().convertToFormat(QImage::Format_RGB32);

    const QSize device = s.plot()->deviceSize();
    const QString png = s.config.filePath("render.png");
    QProcess render;
    render.start(VELKORA_PROGRAM,
                 {"render", path, "-o", png, "--picture", QString::fromLatin1(FlowLineKindName(flowLineKind)),
                  "--size", QString("%1x%2").arg(go.width()).arg(go.height()), "--device",
                  QString("%1x%2").arg(device.width()).arg(device.height())});
    QVERIFY(render.waitForFinished(60000));
    QVERIFY2(render.exitCode() == 0, render.readAllStandardError().constData());
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(rendered.size(), go.size());

    int differing = 0;
    for (int y = 0; y < go.height(); ++y)
        for (int x = 0; x < go.width(); ++x)
            differing += go.pixel(x, y) != rendered.pixel(x, y);
    QCOMPARE(differing, 0);
    // Not two blank windows: the picture itself is there.
    QVERIFY(CountInk(go) > 2000);
}

QTEST_MAIN(GoRenderPixelsTest)
#include "go_render_pixels_test.moc"
