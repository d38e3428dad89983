#include "visual/trajectory_picture.h"

namespace velkora {

PictureResult DrawTrajectoryPicture(PictureContext& ctx, TraceLog* log) {
    const DrawOptions& o = ctx.model.drawOptions;
    {
        ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.flowLines, 1));
        if (o.leftToRight) SweepVerticalEdge(ctx, false, false, log);
        if (o.topToBottom) SweepHorizontalEdge(ctx, false, false, log);
        if (o.rightToLeft) SweepVerticalEdge(ctx, true, true, log);
        if (o.bottomToTop) SweepHorizontalEdge(ctx, true, true, log);
    }
    ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.aroundSingularity, 1));
    TraceAroundSingularities(ctx, log);
    // Escape ends the trajectory being traced, never the sweep: the picture always runs to its end.
    return PictureResult::Completed;
}

} // namespace velkora
