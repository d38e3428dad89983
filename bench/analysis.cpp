// SPDX-License-Identifier: MIT
// The two analysis tools on flows of 3, 20 and 160 mixed singularities in a uniform flow: the
// circulation along a rectangle and an ellipse of 1000 points, and the samples of a graph line. Beside
// the circulation a hand-written baseline sums the probe velocity at as many points of the same
// rectangle, so the ratio shows what the walk itself adds to the kernels.
#include <benchmark/benchmark.h>

#include "bench/bench_flows.h"
#include <cstdint>

#include "analysis/circulation.h"
#include "analysis/graph_mode.h"
#include "analysis/stagnation_points.h"
#include "model/kernels.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

const ContourBox Box{-6.0, -4.0, 7.0, 5.0};

void BM_RectangleCirculation(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContourCirculation(m, Box, RectangularContour, 1000));
}

void BM_EllipseCirculation(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContourCirculation(m, Box, EllipticalContour, 1000));
}

/// The velocity sum alone at the 4 x 1001 points of the same rectangle, in a plain loop.
void BM_BaselineVelocitySum(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const double sx = (Box.x1 - Box.x0) / 1000.0;
    const double sy = (Box.yt - Box.yb) / 1000.0;
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k <= 1000; ++k) {
            sum += VelocityAt(m, Box.x0 + k * sx, Box.yt, KernelSet::Probe).u;
            sum -= VelocityAt(m, Box.x1, Box.yt - k * sy, KernelSet::Probe).v;
            sum -= VelocityAt(m, Box.x1 - k * sx, Box.yb, KernelSet::Probe).u;
            sum += VelocityAt(m, Box.x0, Box.yb + k * sy, KernelSet::Probe).v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_GraphSamples(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const GraphQuantity q : {GraphQuantity::Across, GraphQuantity::Potential,
                                      GraphQuantity::StreamFunction, GraphQuantity::Pressure})
            benchmark::DoNotOptimize(SampleGraph(m, q, -12.0, -3.0, 11.0, 4.0));
    }
}

/// The window's Stagnation Points marks: the whole search over the default view.
void BM_StagnationPoints(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const ViewBounds view{};
    for (auto _ : state)
        benchmark::DoNotOptimize(FindStagnationPoints(m, view));
}

} // namespace

BENCHMARK(BM_RectangleCirculation)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineVelocitySum)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EllipseCirculation)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StagnationPoints)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphSamples)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
