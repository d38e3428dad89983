// SPDX-License-Identifier: MIT
#include "visual/rendered_picture.h"

#include "view/plot_painter.h"

namespace velkora {

RenderedPicture DrawRenderedPicture(FlowLineKind kind, PictureContext& ctx, const ColorPalette& palette,
                                    ScaleRangeSink& scale, std::span<const EmissionClick> clicks) {
    Surface& surface = ctx.surface;
    const FlowModel& m = ctx.model;
    // What the plot window shows once the flow is open, and "Go" then draws over: the axes, then the
    // symbols with the surface's own pen.
    DrawAxes(surface, m, ctx.view);
    DrawSingularitySymbols(surface, m.table, ctx.view);
    RenderedPicture out;
    if (IsFlowEmpty(m)) {
        out.nothingToDo = true;
    } else {
        out.completed = Completed(DrawGoPicture(kind, ctx, palette, scale));
        // Then each click of the emission tools, as the plot window draws it after "Go".
        for (const EmissionClick& e : clicks) {
            const PictureResult r =
                e.square ? DrawFlowSquare(ctx, e.x, e.y) : DrawParticlePath(ctx, e.x, e.y);
            out.completed = out.completed && Completed(r);
            DrawAxes(surface, m, ctx.view);
        }
    }
    if (!clicks.empty()) {
        const ScopedPen nullPen(surface, Pen::Null());
        DrawSingularitySymbols(surface, m.table, ctx.view);
    }
    return out;
}

} // namespace velkora
