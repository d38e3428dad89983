// SPDX-License-Identifier: MIT
// Cost per sample point of the field superpositions, beside a hand-written loop over plain arrays that
// computes the same display-kernel sums. The ratio of the two, not the absolute time, says whether the
// model's API costs anything.
#include <benchmark/benchmark.h>

#include "bench/bench_flows.h"
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/kernels.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

// The grid gives 96 x 64 = 6144 sample points. Over the 30 x 20 area that SamplePoints covers,
// both spacings are 0.3125, so the cells are square.
constexpr int GridX = 96;
constexpr int GridY = 64;

std::vector<std::pair<double, double>> SamplePoints() {
    std::vector<std::pair<double, double>> pts;
    pts.reserve(GridX * GridY);
    for (int i = 0; i < GridX; ++i)
        for (int j = 0; j < GridY; ++j)
            pts.emplace_back(-15 + 30.0 * (i + 0.5) / GridX, -10 + 20.0 * (j + 0.5) / GridY);
    return pts;
}

/// The same flow as plain arrays, for the baseline loops.
struct PlainFlow {
    // The four vectors run in parallel: index i is the same singularity in each, so kind.size()
    // serves as the count for all.
    std::vector<int> kind;
    std::vector<double> x, y, q;
    // Everything about the uniform flow that needs a sine or cosine is worked out once here,
    // outside the timed loops. The constructor copies plain values out of the model, so it may be
    // given a temporary.
    double uu, uv, speed, ca, sa, r0;
    explicit PlainFlow(const FlowModel& m)
        : uu(m.uniform.speed * std::cos(m.uniform.angle)), uv(m.uniform.speed * std::sin(m.uniform.angle)),
          speed(m.uniform.speed), ca(std::cos(m.uniform.angle)), sa(std::sin(m.uniform.angle)),
          r0(m.cutoffRadius()) {
        for (const Singularity& s : m.table) {
            kind.push_back(s.kind);
            x.push_back(s.x);
            y.push_back(s.y);
            q.push_back(s.intensity);
        }
    }
};

// The angle of (dx, dy), with dx == 0 answered without atan2: plus or minus pi/2 by the sign of
// dy, and 0 at the centre itself.
double Theta(double dx, double dy) {
    if (dx == 0.0) return dy > 0.0 ? 1.5707963267948966 : (dy < 0.0 ? -1.5707963267948966 : 0.0);
    return std::atan2(dy, dx);
}

// `points` is the count for one iteration; the library multiplies it by the iterations and the
// inversion turns points per second into seconds per point. 1000 iterations over 6144 points in
// 0.6144 s give 100 ns.
void SetPointCounter(benchmark::State& state, std::size_t points) {
    // Seconds per sample point, shown with an SI prefix (n = nanoseconds).
    state.counters["per_point"] =
        benchmark::Counter(static_cast<double>(points),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// Times one of the model's superpositions at every sample point; value(m, x, y) returns what is summed.
template <class Value> void RunModelApi(benchmark::State& state, Value value) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const auto pts = SamplePoints();
    for (auto _ : state) {
        double acc = 0;
        for (const auto& [x, y] : pts)
            acc += value(m, x, y);
        benchmark::DoNotOptimize(acc);
    }
    SetPointCounter(state, pts.size());
}

void BM_VelocityAt(benchmark::State& state) {
    RunModelApi(state, [](const FlowModel& m, double x, double y) {
        const Velocity w = VelocityAt(m, x, y, KernelSet::Display);
        // Both components go into the sum, as in the baseline, so neither can be optimized away.
        return w.u + w.v;
    });
}

void BM_VelocityBaseline(benchmark::State& state) {
    const PlainFlow f(MixedFlow(static_cast<int>(state.range(0))));
    const auto pts = SamplePoints();
    const std::size_t n = f.kind.size();
    for (auto _ : state) {
        double acc = 0;
        for (const auto& [px, py] : pts) {
            double u = 0, v = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double dx = px - f.x[i], dy = py - f.y[i];
                const double r2 = dx * dx + dy * dy;
                // The shared divisor 2 pi r^2. For kind 301 with q = 1 at dx = 2, dy = 0 it is 8
                // pi, so u grows by 2 / (8 pi), about 0.08.
                const double d = r2 * 6.283185307179586;
                if (f.kind[i] == 301) {
                    // Close to the centre the division would blow up, so a tiny fixed velocity
                    // stands in for it; kind 302 below adds nothing there instead.
                    if (r2 < 1e-9) {
                        u += 1e-9;
                        v += 1e-9;
                        continue;
                    }
                    u += f.q[i] * dx / d;
                    v += f.q[i] * dy / d;
                } else if (f.kind[i] == 302) {
                    if (r2 <= 1e-9) continue;
                    u += -f.q[i] * dy / d;
                    v += f.q[i] * dx / d;
                } else if (f.kind[i] == 303) {
                    if (r2 < 1e-9) {
                        u += 1e-9;
                        v += 1e-9;
                        continue;
                    }
                    // This kind turns with twice the angle: straight above the centre Theta is
                    // pi/2, t2 is pi, and u gains +q / d.
                    const double t2 = 2 * Theta(dx, dy);
                    u += -f.q[i] * std::cos(t2) / d;
                    v += -f.q[i] * std::sin(t2) / d;
                }
            }
            // The uniform flow is added once per point, after the loop over the singularities.
            acc += (u + f.uu) + (v + f.uv);
        }
        benchmark::DoNotOptimize(acc);
    }
    SetPointCounter(state, pts.size());
}

void BM_StreamFunctionAt(benchmark::State& state) {
    RunModelApi(state, [](const FlowModel& m, double x, double y) {
        return StreamFunctionAt(m, x, y, KernelSet::Display);
    });
}

void BM_StreamFunctionBaseline(benchmark::State& state) {
    const PlainFlow f(MixedFlow(static_cast<int>(state.range(0))));
    const auto pts = SamplePoints();
    const std::size_t n = f.kind.size();
    // cut20 and cut25 are compared with the squared distance, half with the distance itself. For
    // r0 = 1 they are 0.05, 0.04 and 0.5, that is, radii of about 0.224, 0.2 and 0.5.
    const double cut20 = f.r0 * f.r0 / 20, cut25 = f.r0 * f.r0 / 25, half = f.r0 / 2;
    for (auto _ : state) {
        double acc = 0;
        for (const auto& [px, py] : pts) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double dx = px - f.x[i], dy = py - f.y[i];
                double r2 = dx * dx + dy * dy;
                if (f.kind[i] == 301) {
                    // On the vertical line through the centre the angle is plus or minus pi/2, and
                    // pi/2 over 2 pi is the quarter used here. The test comes before the cutoff,
                    // so these points count even inside it.
                    if (dx == 0.0 && dy != 0.0) {
                        sum += dy > 0 ? f.q[i] / 4 : -f.q[i] / 4;
                        continue;
                    }
                    if (r2 <= cut20) continue;
                    sum += f.q[i] * std::atan2(dy, dx) / 6.283185307179586;
                } else if (f.kind[i] == 302) {
                    // Clamped rather than skipped: within r0 / 5 the term stays constant, and with
                    // a nonzero r0 the logarithm never sees 0.
                    if (r2 <= cut25) r2 = cut25;
                    sum += -f.q[i] * std::log10(r2) / 6.283185307179586;
                } else if (f.kind[i] == 303) {
                    if (r2 == 0.0) continue;
                    const double r = std::sqrt(r2);
                    if (r <= half) continue;
                    sum += -f.q[i] * std::sin(Theta(dx, dy)) / r / 6.283185307179586;
                }
            }
            // The uniform part, perpendicular to the flow direction: at angle 0 it is speed * y.
            acc += sum + f.speed * (py * f.ca - px * f.sa);
        }
        benchmark::DoNotOptimize(acc);
    }
    SetPointCounter(state, pts.size());
}

void BM_PotentialAt(benchmark::State& state) {
    RunModelApi(state, [](const FlowModel& m, double x, double y) {
        return PotentialAt(m, x, y, KernelSet::Display);
    });
}

void BM_PotentialBaseline(benchmark::State& state) {
    const PlainFlow f(MixedFlow(static_cast<int>(state.range(0))));
    const auto pts = SamplePoints();
    const std::size_t n = f.kind.size();
    for (auto _ : state) {
        double acc = 0;
        for (const auto& [px, py] : pts) {
            double sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double dx = px - f.x[i], dy = py - f.y[i];
                double r2 = dx * dx + dy * dy;
                if (f.kind[i] == 301) {
                    // The floor keeps the logarithm finite at the centre, where log(sqrt(1e-9)) is
                    // about -10.4.
                    if (r2 < 1e-9) r2 = 1e-9;
                    sum += std::log(std::sqrt(r2)) * f.q[i] / 6.283185307179586;
                } else if (f.kind[i] == 302) {
                    if (r2 == 0.0) continue;
                    // Theta jumps from pi to -pi across the negative x side of the singularity, so
                    // this term jumps by q there.
                    sum += -f.q[i] * Theta(dx, dy) / 6.283185307179586;
                } else if (f.kind[i] == 303) {
                    if (r2 == 0.0) continue;
                    const double r = std::sqrt(r2);
                    // The cutoff here is the full r0, where the stream function baseline uses half
                    // of it for the same kind.
                    if (r <= f.r0) continue;
                    sum += std::cos(Theta(dx, dy)) * f.q[i] / r / 6.283185307179586;
                }
            }
            acc += sum + f.speed * (px * f.ca + py * f.sa);
        }
        benchmark::DoNotOptimize(acc);
    }
    SetPointCounter(state, pts.size());
}

} // namespace

// Each model benchmark and its baseline take the same sizes, so their per_point values can be
// divided pair by pair.
BENCHMARK(BM_VelocityAt)->Arg(3)->Arg(20)->Arg(160);
BENCHMARK(BM_VelocityBaseline)->Arg(3)->Arg(20)->Arg(160);
BENCHMARK(BM_StreamFunctionAt)->Arg(3)->Arg(20)->Arg(160);
BENCHMARK(BM_StreamFunctionBaseline)->Arg(3)->Arg(20)->Arg(160);
BENCHMARK(BM_PotentialAt)->Arg(3)->Arg(20)->Arg(160);
BENCHMARK(BM_PotentialBaseline)->Arg(3)->Arg(20)->Arg(160);

BENCHMARK_MAIN();
