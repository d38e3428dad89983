// SPDX-License-Identifier: MIT
#include "visual/field_column_pipeline.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

namespace velkora {

namespace {

/// Below this many kernel evaluations in the whole grid a helper thread costs more than it saves.
constexpr std::size_t MinimumSharedWork = 50000;

} // namespace

FieldColumnPipeline::FieldColumnPipeline(const FlowModel& model, ScalarField field,
                                         std::span<const double> xs, std::span<const double> ys,
                                         FieldGridBuffers& buffers, bool useHelper)
    : model_(model), field_(field), xs_(xs), ys_(ys), buffers_(buffers) {
    const std::size_t columns = xs.size();
    buffers_.values.resize(columns * ys.size());
    if (buffers_.readyCapacity < columns) {
        buffers_.ready = std::make_unique<std::atomic<unsigned char>[]>(columns);
        buffers_.readyCapacity = columns;
    }
    for (std::size_t c = 0; c < columns; ++c)
        buffers_.ready[c].store(0, std::memory_order_relaxed);

    const std::size_t work = columns * ys.size() * (static_cast<std::size_t>(model.table.count) + 1);
    if (!useHelper || columns < 2 || work < MinimumSharedWork) return;
    try {
        helper_ = std::thread([this] {
            Evaluator evaluator;
            while (!stop_.load(std::memory_order_relaxed) && evaluateNext(evaluator)) {
            }
        });
    } catch (const std::system_error&) {
        // No second thread to be had: the caller evaluates every column as it asks for it.
    }
}

FieldColumnPipeline::~FieldColumnPipeline() {
    stop_.store(true);
    if (helper_.joinable()) helper_.join();
}

bool FieldColumnPipeline::evaluateNext(Evaluator& evaluator) {
    const std::size_t c = next_.fetch_add(1);
    if (c >= xs_.size()) return false;
    const std::size_t rows = ys_.size();
    evaluator.column.resize(rows);
    EvaluateColumnBatched(model_, field_, xs_[c], ys_, evaluator.column, evaluator.scratch);
    std::copy(evaluator.column.begin(), evaluator.column.end(),
              buffers_.values.begin() + static_cast<std::ptrdiff_t>(c * rows));
    buffers_.ready[c].store(1, std::memory_order_release);
    buffers_.ready[c].notify_all();
    return true;
}

std::span<const double> FieldColumnPipeline::column(std::size_t c) {
    std::atomic<unsigned char>& ready = buffers_.ready[c];
    // Rather than wait for the helper, evaluate the next unclaimed column (the one asked for, or one
    // further on); wait only when the helper is busy with this very column.
    while (ready.load(std::memory_order_acquire) == 0) {
        if (!evaluateNext(evaluator_)) {
            ready.wait(0, std::memory_order_acquire);
            break;
        }
    }
    const std::size_t rows = ys_.size();
    return std::span<const double>(buffers_.values).subspan(c * rows, rows);
}

} // namespace velkora
