// SPDX-License-Identifier: MIT
// The simulator as the program composes it, on a screen as wide as a desktop's: it starts with the About
// box, opens a workfile named on its command line, runs Go, and its plot image and a grab of its window are
// checked pixel by pixel.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/application.h"
#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "dialogs/about_box.h"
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

/// The screen the simulator starts on: 1280 x 800, wide enough for the large singularity marks.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 800;

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT
  private slots:
    void opensAWorkfileRunsGoAndShowsThePicture();
};

void EndToEndTest::opensAWorkfileRunsGoAndShowsThePicture() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().width(), ScreenWidth);
    QTemporaryDir dir;
    qputenv("VELKORA_CONFIG_DIR", dir.path().toUtf8());
    // A Rankine body: a source and a sink in a uniform flow.
    FlowModel flow;
    flow.uniform.speed = 1.0;
    (void)AppendSingularity(flow.table, Source, -3.0, 0.0001, 5.0);
    (void)AppendSingularity(flow.table, Source, 3.0, 0.0001, -5.0);
    const QString workfile = dir.filePath("Rankine.xyb");
    NullStatusSink quiet;
    QCOMPARE(int(WriteWorkfileBinary(workfile.toStdString(), flow, quiet)), 1);

    Simulator simulator;
    MainWindow& window = simulator.window();
    // The About box comes and goes by itself, as a person would close it; the main window waits behind it.
    // Any other box is a fault: it is closed at once, and its text fails the test below.
    bool aboutSeen = false;
    bool windowShownUnderAbout = false;
    QStringList unexpected;
    QTimer closer;
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal) return;
        if (qobject_cast<AboutBox*>(modal) && !aboutSeen) {
            aboutSeen = true;
            windowShownUnderAbout = window.isVisible();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            unexpected << box->text();
        } else {
            unexpected << modal->windowTitle();
        }
        modal->done(0);
    });
    closer.start();
    simulator.start({QStringLiteral("velkora"), workfile});
    QVERIFY(aboutSeen);
    QVERIFY(!windowShownUnderAbout);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isMaximized());

    PlotWindow* plot = window.plotWindow();
    window.command(cmd::Go);
    QTRY_VERIFY_WITH_TIMEOUT(!plot->pictureRunning(), 120000);
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QStringLiteral(" | "))));
    QTest::qWait(100);
    plot->flushRepaint();

    const QImage plotImage = plot->visibleImage();
    QVERIFY(!plotImage.isNull());
    // The file's view is fitted to the plot window: find the symbols where the mapping puts them.
    ViewTransform view;
    ViewBounds bounds;
    FitView(view, bounds, plotImage.width(), plotImage.height(), -15, -10, 15, 10);
    const QPoint source(WorldToWindowX(view, -3.0), WorldToWindowY(view, 0.0001));
    const QPoint sink(WorldToWindowX(view, 3.0), WorldToWindowY(view, 0.0001));
    QCOMPARE(plotImage.pixel(source + QPoint(-5, -5)) & 0xFFFFFF, QRgb(0xFF0000)); // large marks: 1280 wide
    QCOMPARE(plotImage.pixel(sink + QPoint(-5, 0)) & 0xFFFFFF, QRgb(0x00FF00));
    QCOMPARE(plotImage.pixel(view.ox, view.oy - 40) & 0xFFFFFF, QRgb(0x000000)); // the y axis
    // Nothing was drawn through the mapping before it was fitted: the axes' tips would all sit at (0, 0).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            QCOMPARE(plotImage.pixel(x, y) & 0xFFFFFF, QRgb(0xFFFFFF));
    // Stream lines in black and the rings in blue fill the picture.
    QVERIFY(CountColour(plotImage, 0x000000) > 5000);
    QVERIFY(CountColour(plotImage, 0x0000FF) > 1000);

    // The window shows the same picture below its menu bar and top strip.
    const QImage windowImage = window.grab().toImage();
    QVERIFY(windowImage.width() > plotImage.width() && windowImage.height() > plotImage.height());
    QCOMPARE(CountColour(windowImage, 0xFF0000), CountColour(plotImage, 0xFF0000));
}

int main(int argc, char** argv) {
    // The offscreen platform's screen is made as wide as the desktop the program is meant for.
    QTemporaryDir screenDir;
    const QString config = screenDir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(QStringLiteral(R"({"screens":[{"name":"desktop","x":0,"y":0,"width":%1,"height":%2,)"
                              R"("logicalDpi":96}]})")
                   .arg(ScreenWidth)
                   .arg(ScreenHeight)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    QApplication app(argc, argv);
    DressApplication();
    EndToEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "end_to_end_test.moc"
