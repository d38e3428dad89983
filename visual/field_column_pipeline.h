// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <thread>
#include <vector>

#include "visual/field_batch.h"
#include "visual/field_grid.h"

namespace velkora {

/// \brief Hands out a grid's columns of field values in order, evaluating them ahead of use: a helper
/// thread works through the columns from the left while the caller draws, and the caller evaluates
/// columns itself instead of waiting when it catches up. The caller alone draws, so the drawing order,
/// the Escape polls and what is drawn before a stop are those of a sequential picture; only the time
/// changes. Destroying the pipeline stops the helper (after at most the column it is working on).
class FieldColumnPipeline {
  public:
    /// \brief xs, ys and buffers must outlive the pipeline; buffers.values receives the whole grid.
    /// With useHelper false (or too little work to share) every column is evaluated on the caller's thread.
    FieldColumnPipeline(const FlowModel& model, ScalarField field, std::span<const double> xs,
                        std::span<const double> ys, FieldGridBuffers& buffers, bool useHelper = true);
    ~FieldColumnPipeline();
    FieldColumnPipeline(const FieldColumnPipeline&) = delete;
    FieldColumnPipeline& operator=(const FieldColumnPipeline&) = delete;

    /// \brief The values of column c (ys.size() of them, from the bottom up), waiting until they exist.
    /// Columns must be asked for in order, 0 first.
    [[nodiscard]] std::span<const double> column(std::size_t c);

  private:
    /// What one thread evaluates with: the kernels' scratch, and the column being summed. The kernels add
    /// into a column once per singularity; two threads doing that in place on neighbouring columns of the
    /// grid would pass the cache line the columns share back and forth each time, so a column is summed
    /// here and copied into the grid once complete.
    struct Evaluator {
        ColumnScratch scratch;
        std::vector<double> column;
    };

    /// Claims the next unclaimed column and evaluates it; false when none is left.
    bool evaluateNext(Evaluator& evaluator);

    const FlowModel& model_;
    ScalarField field_;
    std::span<const double> xs_;
    std::span<const double> ys_;
    FieldGridBuffers& buffers_;
    Evaluator evaluator_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stop_{false};
    std::thread helper_;
};

} // namespace velkora
