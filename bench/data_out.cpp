// SPDX-License-Identifier: MIT
// The data a flow gives out, on flows of 3, 20 and 160 mixed singularities in a uniform flow: the search
// for stagnation points over the start view, and a 500 x 500 grid of PI. Beside the grid a hand-written
// baseline sums the display velocity at the same points, so the ratio shows what the grid adds to the
// kernels.
#include <benchmark/benchmark.h>

#include "bench/bench_flows.h"

#include "analysis/field_sample_grid.h"
#include "analysis/stagnation_points.h"
#include "model/kernels.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

void BM_StagnationPoints(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindStagnationPoints(m, m.bounds));
}

/// A fluid at rest: the mixed flow with no uniform flow and every intensity 0, where every point stagnates.
void BM_StagnationPointsAtRest(benchmark::State& state) {
    FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    m.uniform.speed = 0.0;
    for (int i = 0; i < m.table.count; ++i)
        m.table[i].intensity = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindStagnationPoints(m, m.bounds));
}

constexpr int GridSide = 500;

void BM_PressureGrid(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const std::vector<double> xs = EvenAxis(m.bounds.xmin, m.bounds.xmax, GridSide);
    const std::vector<double> ys = EvenAxis(m.bounds.ymin, m.bounds.ymax, GridSide);
    std::vector<double> values(xs.size() * ys.size());
    for (auto _ : state) {
        SampleFieldGrid(m, GridQuantity::Pressure, xs, ys, values);
        benchmark::DoNotOptimize(values.data());
    }
}

/// The display velocity sum alone at the same points, in a plain loop.
void BM_BaselineVelocityGrid(benchmark::State& state) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const std::vector<double> xs = EvenAxis(m.bounds.xmin, m.bounds.xmax, GridSide);
    const std::vector<double> ys = EvenAxis(m.bounds.ymin, m.bounds.ymax, GridSide);
    for (auto _ : state) {
        double sum = 0.0;
        for (const double y : ys) {
            for (const double x : xs) {
                const Velocity w = VelocityAt(m, x, y, KernelSet::Display);
                sum += w.u * w.u + w.v * w.v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_StagnationPoints)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagnationPointsAtRest)->Arg(1)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressureGrid)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineVelocityGrid)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
