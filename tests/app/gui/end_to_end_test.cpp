// SPDX-License-Identifier: MIT
// The real velkora program under a virtual X server: it opens a workfile given on its command line, runs
// Go through its scripted test hook, saves its plot image and a grab of its window, and quits. The test
// checks pixels of both.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "model/workfile.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"

using namespace velkora;

namespace {

int CountColour(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void opensAWorkfileRunsGoAndShowsThePicture();
};

void EndToEndTest::opensAWorkfileRunsGoAndShowsThePicture() {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    if (xvfb.isEmpty())
        QSKIP("xvfb-run is not installed (Debian package xvfb): no X server to start velkora on");

    QTemporaryDir dir;
    // A Rankine body: a source and a sink in a uniform flow.
    FlowModel flow;
    flow.uniform.speed = 1.0;
    (void)AppendSingularity(flow.table, Source, -3.0, 0.0001, 5.0);
    (void)AppendSingularity(flow.table, Source, 3.0, 0.0001, -5.0);
    const QString workfile = dir.filePath("Rankine.xyb");
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(workfile.toStdString(), flow, quiet)), 1);

    const QString plotPng = dir.filePath("plot.png");
    const QString windowPng = dir.filePath("window.png");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("VELKORA_CONFIG_DIR", dir.path());
    env.insert("VELKORA_TEST_SCRIPT",
               QString("cmd:401;wait;sleep:100;plot:%1;grab:%2;quit").arg(plotPng, windowPng));
    program.setProcessEnvironment(env);
    program.start(xvfb, {"-a", "-s", "-screen 0 1280x800x24", VELKORA_PROGRAM, workfile});
    QVERIFY(program.waitForStarted());
    QVERIFY2(program.waitForFinished(120000), "velkora did not finish its script");
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             program.readAllStandardError().constData());

    const QImage plot(plotPng);
    QVERIFY(!plot.isNull());
    // The file's view is fitted to the plot window: find the symbols where the mapping puts them.
    ViewTransform view;
    ViewBounds bounds;
    FitView(view, bounds, plot.width(), plot.height(), -15, -10, 15, 10);
    const QPoint source(WorldToWindowX(view, -3.0), WorldToWindowY(view, 0.0001));
    const QPoint sink(WorldToWindowX(view, 3.0), WorldToWindowY(view, 0.0001));
    QCOMPARE(plot.pixel(source + QPoint(-5, -5)) & 0xFFFFFF, QRgb(0xFF0000)); // large marks: 1280 wide
    QCOMPARE(plot.pixel(sink + QPoint(-5, 0)) & 0xFFFFFF, QRgb(0x00FF00));
    QCOMPARE(plot.pixel(view.ox, view.oy - 40) & 0xFFFFFF, QRgb(0x000000)); // the y axis
    // Nothing was drawn through the mapping before it was fitted: the axes' tips would all sit at (0, 0).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(plot.pixel(x, y) & 0xFFFFFF, QRgb(0xFFFFFF));
    // Stream lines in black and the rings in blue fill the picture.
    QVERIFY(CountColour(plot, 0x000000) > 5000);
    QVERIFY(CountColour(plot, 0x0000FF) > 1000);

    // The window shows the same picture below its menu bar and top strip.
    const QImage window(windowPng);
    QVERIFY(window.width() > plot.width() && window.height() > plot.height());
    QCOMPARE(CountColour(window, 0xFF0000), CountColour(plot, 0xFF0000));
}

QTEST_MAIN(EndToEndTest)
#include "end_to_end_test.moc"
