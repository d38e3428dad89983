// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/color_ref.h"

#include "model/flow_model.h"

namespace velkora {

/// \brief The scalar fields the colour maps paint: PHI, PSI, and PI as the squared speed.
enum class ScalarField { Potential, StreamFunction, SquaredSpeed };

/// \brief One field value from the display kernels: PotentialAt, StreamFunctionAt or PressureAt.
[[nodiscard]] double ScalarFieldAt(const FlowModel& model, ScalarField field, double x, double y);

/// \brief The sample coordinates along one axis: start, then start + step after each sample (stored as a
/// 64-bit real each time, so rounding accumulates), while the coordinate is strictly below end. Stops as
/// well when a step no longer moves the coordinate (a step lost against huge coordinates), so a grid is
/// always finite. The vector is cleared and refilled, keeping its capacity.
void SampleAxis(double start, double step, double end, std::vector<double>& out);

/// \brief Evaluates a field on the columns xs x ys into out, column by column (out[c * ys.size() + r] is
/// the value at xs[c], ys[r]), a column at a time in vector loops (EvaluateColumnBatched); with threads > 1
/// and enough work the columns are shared between two threads, which changes no value. out must hold
/// xs.size() * ys.size() values.
void EvaluateFieldColumns(const FlowModel& model, ScalarField field, std::span<const double> xs,
                          std::span<const double> ys, std::span<double> out, int threads = 2);

/// \brief Reusable buffers of a colour map's grid, so that repeated pictures allocate nothing.
struct FieldGridBuffers {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<double> values;
    std::vector<int> rowPixels;                          ///< window row of each sample row
    std::vector<int> columnPixels;                       ///< window column of each column being painted
    std::vector<ColorRef> cellColours;                   ///< the colours of the columns being painted
    std::unique_ptr<std::atomic<unsigned char>[]> ready; ///< per column: its values are in place
    std::size_t readyCapacity = 0;
};

} // namespace velkora
