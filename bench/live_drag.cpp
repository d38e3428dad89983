// SPDX-License-Identifier: MIT
// A live drag replayed through the real main window: the flow of 20 or 160 mixed singularities in a
// maximized window on a 1920 x 1080 screen, Options "Live Redraw" on, and the first singularity dragged with
// the move tool through 60 pointer positions on a circle. Each position waits for its frame to be drawn and
// shown, so the rate is the frames per second a user would see when the pointer outruns the pictures.
// Run with --benchmark_repetitions=5 and read the medians of the fps counter.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/plot_window.h"
#include "app/shell_services.h"
#include "bench/bench_flows.h"
#include "model/angles.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

constexpr int Positions = 60;
constexpr double CircleRadius = 150.0; // pixels around the singularity's start

/// Answers every box at once: nothing in a replayed drag may wait for a person.
class SilentMessages final : public Messages {
  public:
    MessageResult Show(MessageOwner, std::string_view, std::string_view, MessageIcon,
                       MessageButtons) override {
        return MessageResult::Ok;
    }
};

void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void WaitForFrame(PlotWindow* plot) {
    // Sleeps between events, as the window's own event loop does: a spinning wait would take a core from
    // the threads that trace the pictures.
    while (plot->liveFrameRunning() || plot->pictureRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // The frame reaches the screen with the window's next paint.
    plot->repaint();
}

void BM_LiveDrag(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto kind = static_cast<FlowLineKind>(state.range(1));
    SilentMessages messages;
    ShellServices services;
    services.messages = &messages;
    MainWindow window(services);
    window.showMaximized();
    QCoreApplication::processEvents();
    window.model() = MixedFlow(count);
    window.fitStartView();
    if (!window.plotWindow()->liveRedraw) window.command(cmd::LiveRedraw);
    window.command(cmd::FlowLinesFirst + static_cast<int>(kind) - 1);
    window.command(cmd::MoveMode);
    PlotWindow* plot = window.plotWindow();
    const Singularity& s = window.model().table[0];
    const QPoint start(WorldToWindowX(window.view(), s.x), WorldToWindowY(window.view(), s.y));
    Send(plot, QEvent::MouseButtonPress, start, Qt::LeftButton);
    if (!plot->moveDrag().dragging) {
        state.SkipWithError("the drag did not take hold of the singularity");
        return;
    }
    const long before = plot->liveFramesShown();
    for (auto _ : state) {
        for (int i = 1; i <= Positions; ++i) {
            const double a = TwoPi * i / Positions;
            const QPoint p = start + QPoint(static_cast<int>(CircleRadius * std::sin(a)),
                                            static_cast<int>(CircleRadius * (1.0 - std::cos(a))));
            Send(plot, QEvent::MouseMove, p, Qt::LeftButton);
            WaitForFrame(plot);
        }
    }
    const long frames = plot->liveFramesShown() - before;
    Send(plot, QEvent::MouseButtonRelease, start, Qt::NoButton);
    WaitForFrame(plot);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["plotWidth"] = plot->width();
    state.counters["plotHeight"] = plot->height();
    state.counters["deviceWidth"] = plot->deviceSize().width();
}

} // namespace

BENCHMARK(BM_LiveDrag)
    ->ArgsProduct({{20, 160}, {1, 2, 3, 4, 5, 6}})
    ->ArgNames({"singularities", "picture"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    // A maximized window on a 1920 x 1080 screen, without a display: the offscreen platform reads its
    // screens from a file.
    QTemporaryDir dir;
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    if (std::FILE* f = std::fopen(screens.toLocal8Bit().constData(), "w")) {
        std::fputs(R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1080,)"
                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
                   f);
        std::fclose(f);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    // The settings (Live Redraw among them) go to a folder of this run only.
    qputenv("VELKORA_CONFIG_DIR", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
