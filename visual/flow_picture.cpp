// SPDX-License-Identifier: MIT
#include "visual/flow_picture.h"

#include "view/plot_painter.h"
#include "visual/colour_maps.h"
#include "visual/speed_vectors.h"
#include "visual/square_emission.h"
#include "visual/stream_bands.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

namespace velkora {

namespace {

// Turns a menu number or command-line name into a picture kind and sends that kind to the one
// routine that draws it. The name table serves both directions of the name lookup, so a name that
// is printed also parses back. Drawing works on the caller's PictureContext, and every path
// reports through PictureResult whether Escape cut it short.
struct KindName {
    FlowLineKind kind;
    std::string_view name;
};

constexpr KindName KindNames[] = {
    {FlowLineKind::Trajectories, "trajectory"},
    {FlowLineKind::PhiMap, "phi"},
    {FlowLineKind::PsiMap, "psi"},
    {FlowLineKind::StreamBands, "bands"},
    {FlowLineKind::PressureMap, "pressure"},
    {FlowLineKind::SpeedVectors, "vectors"},
};

// Only Escape counts as a stop; a trace that ends for any other reason is a completed picture.
PictureResult FromTrace(TrajectoryEnd end) {
    return end == TrajectoryEnd::Escape ? PictureResult::StoppedByEscape : PictureResult::Completed;
}

} // namespace

// Compares as int rather than casting the input: 65537 narrowed to the 16-bit enum would become 1
// and pass for Trajectories, whereas here it gives none.
std::optional<FlowLineKind> FlowLineKindFromNumber(int value) {
    for (const FlowLineKind k : AllFlowLineKinds)
        if (static_cast<int>(k) == value) return k;
    return std::nullopt;
}

std::string_view FlowLineKindName(FlowLineKind kind) {
    for (const KindName& k : KindNames)
        if (k.kind == kind) return k.name;
    return {};
}

// The match is exact and case-sensitive, so "Phi" gives none.
std::optional<FlowLineKind> FlowLineKindFromName(std::string_view name) {
    for (const KindName& k : KindNames)
        if (k.name == name) return k.kind;
    return std::nullopt;
}

// Defined by exclusion, so a newly added kind counts as palette-painted, and through HasScaleRange
// as ranged, until it is excluded here.
bool PaintsWithPalette(FlowLineKind kind) {
    return kind != FlowLineKind::Trajectories && kind != FlowLineKind::SpeedVectors;
}

bool HasScaleRange(FlowLineKind kind) {
    return PaintsWithPalette(kind) && kind != FlowLineKind::StreamBands;
}

PictureResult DrawFlowPicture(FlowLineKind kind, PictureContext& ctx, const ColorPalette& palette,
                              ScaleRangeSink& scale) {
    switch (kind) {
    case FlowLineKind::Trajectories:
        return DrawTrajectoryPicture(ctx);
    case FlowLineKind::PhiMap:
        return DrawPhiMap(ctx, palette, scale);
    case FlowLineKind::PsiMap:
        return DrawPsiMap(ctx, palette, scale);
    case FlowLineKind::StreamBands:
        return DrawStreamBands(ctx, palette);
    case FlowLineKind::PressureMap:
        return DrawPressureMap(ctx, palette, scale);
    case FlowLineKind::SpeedVectors:
        return DrawSpeedVectors(ctx);
    }
    // Reached only by a value outside the enumerators, which draws nothing yet reports Completed.
    return PictureResult::Completed;
}

PictureResult DrawGoPicture(FlowLineKind kind, PictureContext& ctx, const ColorPalette& palette,
                            ScaleRangeSink& scale) {
    const ScopedPen nullPen(ctx.surface, Pen::Null());
    const PictureResult result = DrawFlowPicture(kind, ctx, palette, scale);
    // Runs after a stop by Escape too, so a partial picture still gets its axes and symbols on
    // top.
    DrawAxes(ctx.surface, ctx.model, ctx.view);
    DrawSingularitySymbols(ctx.surface, ctx.model.table, ctx.view);
    return result;
}

PictureResult DrawParticlePath(PictureContext& ctx, double x, double y) {
    const ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.particleEmission));
    return FromTrace(TraceFromPoint(ctx, x, y));
}

PictureResult DrawFlowSquare(PictureContext& ctx, double x, double y) {
    const ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.particleEmission));
    return FromTrace(EmitSquare(ctx, x, y));
}

} // namespace velkora
