// SPDX-License-Identifier: MIT
// The line pictures at a 1920 x 1080 device over the start view, drawn into a QImage through the painter
// surface as the plot window draws them, for flows of 3, 20 and 160 mixed singularities in a uniform flow.
// Beside each picture a hand-written baseline evaluates the velocity sum once per step the picture took,
// so the ratio tells how much the step control and the drawing add to the kernels themselves.
#include <QImage>
#include <benchmark/benchmark.h>

#include "bench/bench_flows.h"
#include <cstdint>

#include "model/kernels.h"
#include "palette/distribution_palettes.h"
#include "platform/counting_surface.h"
#include "platform/qt/painter_surface.h"
#include "view/view_transform.h"
#include "visual/speed_vectors.h"
#include "visual/stream_bands.h"
#include "visual/trajectory_picture.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

constexpr int DeviceWidth = 1920;
constexpr int DeviceHeight = 1080;

struct Scene {
    FlowModel model;
    ViewTransform view;
    QImage image{DeviceWidth, DeviceHeight, QImage::Format_RGB32};
    explicit Scene(int count) : model(MixedFlow(count)) {
        FitView(view, model.bounds, DeviceWidth, DeviceHeight, -15, -10, 15, 10);
    }
};

long TotalSteps(const TraceLog& log) {
    long steps = 0;
    for (const TrajectoryRecord& t : log.trajectories)
        steps += t.steps;
    return steps;
}

/// Draws the trajectory picture with `draw` on a fresh image each iteration, logging every trajectory.
template <typename Draw> void RunTrajectoryPicture(benchmark::State& state, Draw draw) {
    Scene scene(static_cast<int>(state.range(0)));
    NeverEscape escape;
    TraceLog log;
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        PainterSurface surface(scene.image, DeviceWidth, DeviceHeight);
        PictureContext ctx{scene.model, scene.view, surface, escape};
        ScopedPen nullPen(surface, Pen::Null());
        log.trajectories.clear();
        draw(ctx, log);
    }
    state.counters["trajectories"] = static_cast<double>(log.trajectories.size());
    state.counters["steps"] = static_cast<double>(TotalSteps(log));
}

void BM_TrajectoryPicture(benchmark::State& state) {
    RunTrajectoryPicture(state,
                         [](PictureContext& ctx, TraceLog& log) { (void)DrawTrajectoryPicture(ctx, &log); });
}

/// The same picture traced and drawn one trajectory after the other on one thread, as the generators
/// draw it when called one by one: what tracing ahead on other threads saves.
void BM_TrajectoryPictureOneThread(benchmark::State& state) {
    RunTrajectoryPicture(state, [](PictureContext& ctx, TraceLog& log) {
        const FlowModel& m = ctx.model;
        {
            ScopedPen pen(ctx.surface, Pen::Solid(m.drawColors.flowLines, 1));
            const DrawOptions& o = m.drawOptions;
            if (o.leftToRight) SweepVerticalEdge(ctx, false, false, &log);
            if (o.topToBottom) SweepHorizontalEdge(ctx, false, false, &log);
            if (o.rightToLeft) SweepVerticalEdge(ctx, true, true, &log);
            if (o.bottomToTop) SweepHorizontalEdge(ctx, true, true, &log);
        }
        ScopedPen pen(ctx.surface, Pen::Solid(m.drawColors.aroundSingularity, 1));
        TraceAroundSingularities(ctx, &log);
    });
}

/// The kernels alone: one velocity sum per step of the picture, at points along a line through the view.
void BM_TrajectoryKernelBaseline(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    long steps = 0;
    {
        scene.image.fill(Qt::white);
        PainterSurface surface(scene.image, DeviceWidth, DeviceHeight);
        NeverEscape escape;
        PictureContext ctx{scene.model, scene.view, surface, escape};
        TraceLog log;
        (void)DrawTrajectoryPicture(ctx, &log);
        steps = TotalSteps(log);
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (long i = 0; i < steps; ++i) {
            const double x = -15.0 + 30.0 * static_cast<double>(i % 1000) / 1000.0;
            const Velocity v = VelocityAt(scene.model, x, 0.37, KernelSet::Display);
            sum += v.u + v.v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["steps"] = static_cast<double>(steps);
}

/// The line pictures' own work without painting a pixel: a surface that only counts what it is handed.
template <typename Draw> void WithoutPainting(benchmark::State& state, Draw draw) {
    Scene scene(static_cast<int>(state.range(0)));
    NeverEscape escape;
    for (auto _ : state) {
        CountingSurface surface(DeviceWidth, DeviceHeight);
        PictureContext ctx{scene.model, scene.view, surface, escape};
        ScopedPen nullPen(surface, Pen::Null());
        benchmark::DoNotOptimize(draw(ctx));
    }
}
void BM_TrajectoryPictureWithoutPainting(benchmark::State& state) {
    WithoutPainting(state, [](PictureContext& ctx) { return DrawTrajectoryPicture(ctx); });
}
void BM_StreamBandsWithoutPainting(benchmark::State& state) {
    const ColorPalette palette = MakeSystemPalette();
    WithoutPainting(state, [&](PictureContext& ctx) { return DrawStreamBands(ctx, palette); });
}

void BM_SpeedVectors(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    NeverEscape escape;
    for (auto _ : state) {
        scene.image.fill(Qt::white);
        PainterSurface surface(scene.image, DeviceWidth, DeviceHeight);
        PictureContext ctx{scene.model, scene.view, surface, escape};
        ScopedPen nullPen(surface, Pen::Null());
        benchmark::DoNotOptimize(DrawSpeedVectors(ctx));
    }
}

} // namespace

BENCHMARK(BM_TrajectoryPicture)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrajectoryPictureOneThread)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrajectoryKernelBaseline)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrajectoryPictureWithoutPainting)
    ->Arg(3)
    ->Arg(20)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StreamBandsWithoutPainting)
    ->Arg(3)
    ->Arg(20)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SpeedVectors)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
