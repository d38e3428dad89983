// SPDX-License-Identifier: MIT
#include "visual/trajectory_picture.h"

#include <atomic>
#include <optional>
#include <vector>

#include "visual/look_ahead_pipeline.h"

namespace velkora {

namespace {

/// How many trajectories each tracing thread may trace ahead of the one being drawn.
constexpr std::size_t LookAheadPerThread = 32;
/// Up to this many threads trace beside the drawing one.
constexpr std::size_t MostHelpers = 3;

} // namespace

PictureResult DrawTrajectoryPicture(PictureContext& ctx, TraceLog* log) {
    const FlowModel& m = ctx.model;
    const DrawOptions& o = m.drawOptions;
    std::vector<TrajectoryStart> starts;
    if (o.leftToRight) AppendVerticalEdgeStarts(m, ctx.view, false, false, starts);
    if (o.topToBottom) AppendHorizontalEdgeStarts(m, ctx.view, false, false, starts);
    if (o.rightToLeft) AppendVerticalEdgeStarts(m, ctx.view, true, true, starts);
    if (o.bottomToTop) AppendHorizontalEdgeStarts(m, ctx.view, true, true, starts);
    const std::size_t sweepStarts = starts.size();
    AppendRingStarts(m, starts);

    // The sweeps are drawn with the flow-lines pen, the rings with the around-singularity pen, each
    // selected over the caller's pen and handed back, as drawing the generators one after the other does.
    std::optional<ScopedPen> pen;
    pen.emplace(ctx.surface, Pen::Solid(m.drawColors.flowLines, 1));
    bool ringPen = false;
    auto selectRingPen = [&] {
        if (ringPen) return;
        pen.reset();
        pen.emplace(ctx.surface, Pen::Solid(m.drawColors.aroundSingularity, 1));
        ringPen = true;
    };
    std::size_t drawn = 0;
    auto drawing = [&] {
        if (drawn == sweepStarts) selectRingPen();
    };
    auto logged = [&](TrajectoryEnd end, long steps) {
        if (log) log->trajectories.push_back({starts[drawn].point, end, steps});
        ++drawn;
    };

    // Trajectories are traced ahead on other threads into recordings and drawn strictly in start order
    // on this one, which alone touches the surface and polls Escape. Once Escape has been seen the user
    // wants the picture over: the trajectories still to come are traced on this thread against the key
    // itself, so that a key held down ends each at its first poll instead of after it was traced ahead.
    const int horzRes = ctx.surface.horzRes();
    const ViewTransform& view = ctx.view;
    std::atomic<bool> escapeSeen{false};
    {
        const std::size_t helpers = LookAheadHelpers(MostHelpers);
        LookAheadPipeline<TrajectoryRecording, TrajectoryScratch> pipeline(
            starts.size(), LookAheadPerThread * (helpers + 1), [&m] { return TrajectoryScratch(m.table); },
            [&](std::size_t i, TrajectoryRecording& r, TrajectoryScratch& scratch) {
                RecordTrajectory(m, view, horzRes, scratch, starts[i].point.x, starts[i].point.y,
                                 starts[i].mode, r, &escapeSeen);
            },
            helpers);
        (void)pipeline.run([&](const TrajectoryRecording& r) {
            drawing();
            long steps = 0;
            const TrajectoryEnd end = ReplayTrajectory(ctx.surface, ctx.escape, r, &steps);
            logged(end, steps);
            if (end != TrajectoryEnd::Escape) return true;
            escapeSeen.store(true, std::memory_order_relaxed);
            return false;
        });
    }
    if (drawn < starts.size()) {
        TrajectoryScratch scratch(m.table);
        while (drawn < starts.size()) {
            drawing();
            const TrajectoryStart& s = starts[drawn];
            long steps = 0;
            const TrajectoryEnd end = TraceTrajectory(ctx, scratch, s.point.x, s.point.y, s.mode, &steps);
            logged(end, steps);
        }
    }
    selectRingPen(); // even when there is no ring to draw
    // Escape ends the trajectory being traced, never the sweep: the picture always runs to its end.
    return PictureResult::Completed;
}

} // namespace velkora
