// SPDX-License-Identifier: MIT
#include "visual/field_grid.h"

#include <cstddef>
#include <system_error>
#include <thread>

#include "model/kernels.h"
#include "visual/field_batch.h"

namespace velkora {

double ScalarFieldAt(const FlowModel& model, ScalarField field, double x, double y) {
    switch (field) {
    case ScalarField::Potential:
        return PotentialAt(model, x, y, KernelSet::Display);
    case ScalarField::StreamFunction:
        return StreamFunctionAt(model, x, y, KernelSet::Display);
    case ScalarField::SquaredSpeed:
        return PressureAt(model, x, y, KernelSet::Display);
    }
    return 0.0;
}

void SampleAxis(double start, double step, double end, std::vector<double>& out) {
    out.clear();
    double v = start;
    while (v < end) {
        out.push_back(v);
        const double next = v + step;
        if (!(next > v)) break;
        v = next;
    }
}

namespace {

void EvaluateRange(const FlowModel& model, ScalarField field, std::span<const double> xs,
                   std::span<const double> ys, std::span<double> out, std::size_t firstColumn,
                   std::size_t endColumn) {
    const std::size_t rows = ys.size();
    ColumnScratch scratch;
    for (std::size_t c = firstColumn; c < endColumn; ++c)
        EvaluateColumnBatched(model, field, xs[c], ys, out.subspan(c * rows, rows), scratch);
}

/// Below this many kernel evaluations a second thread costs more than it saves.
constexpr std::size_t MinimumParallelWork = 20000;

} // namespace

void EvaluateFieldColumns(const FlowModel& model, ScalarField field, std::span<const double> xs,
                          std::span<const double> ys, std::span<double> out, int threads) {
    const std::size_t columns = xs.size();
    const std::size_t work = columns * ys.size() * (static_cast<std::size_t>(model.table.count) + 1);
    if (threads < 2 || columns < 2 || work < MinimumParallelWork) {
        EvaluateRange(model, field, xs, ys, out, 0, columns);
        return;
    }
    // Two halves of the columns; each value is computed exactly as the scalar routine computes it, so the
    // split changes nothing but the time.
    const std::size_t half = columns / 2;
    std::thread helper;
    try {
        helper = std::thread([&] { EvaluateRange(model, field, xs, ys, out, half, columns); });
    } catch (const std::system_error&) {
        EvaluateRange(model, field, xs, ys, out, 0, columns); // no second thread to be had: do it alone
        return;
    }
    EvaluateRange(model, field, xs, ys, out, 0, half);
    helper.join();
}

} // namespace velkora
