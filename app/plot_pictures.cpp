#include "app/plot_pictures.h"

#include "palette/scale_range.h"
#include "platform/qt/painter_surface.h"
#include "view/plot_painter.h"
#include "visual/colour_maps.h"
#include "visual/speed_vectors.h"
#include "visual/square_emission.h"
#include "visual/stream_bands.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

namespace velkora {

namespace {

/// Hands a completed colour map's range to the shell's hook.
class HookScaleSink final : public ScaleRangeSink {
  public:
    explicit HookScaleSink(const PictureHooks& hooks) : hooks_(hooks) {}
    void SetScaleRange(double low, double high) override {
        if (hooks_.setScaleRange) hooks_.setScaleRange(low, high);
    }

  private:
    const PictureHooks& hooks_;
};

} // namespace

std::unique_ptr<Surface> SurfaceOnImage(QImage& image, QSize device) {
    return std::make_unique<PainterSurface>(image, device.width(), device.height());
}

void DrawPlotAxes(PictureContext& ctx) {
    DrawAxes(ctx.surface, ctx.model, ctx.view);
}

void DrawPlotSymbols(PictureContext& ctx) {
    DrawSingularitySymbols(ctx.surface, ctx.model.table, ctx.view);
}

void DrawSymbolAt(PictureContext& ctx, int kind, double intensity, int px, int py) {
    DrawSymbolFor(ctx.surface, static_cast<std::int16_t>(kind), intensity, px, py);
}

int DrawFlowPicture(int flowLineKind, PictureContext& ctx, const PictureHooks& hooks) {
    static const ColorPalette black{};
    const ColorPalette& palette = hooks.palette ? *hooks.palette : black;
    HookScaleSink scale(hooks);
    switch (flowLineKind) {
    case 1:
        DrawTrajectoryPicture(ctx);
        return 1;
    case 2:
        return DrawPhiMap(ctx, palette, scale);
    case 3:
        return DrawPsiMap(ctx, palette, scale);
    case 4:
        return DrawStreamBands(ctx, palette);
    case 5:
        return DrawPressureMap(ctx, palette, scale);
    case 6: {
        ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.flowLines));
        return DrawSpeedVectors(ctx);
    }
    default:
        return 1;
    }
}

int DrawParticlePath(PictureContext& ctx, double x, double y) {
    ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.particleEmission));
    return TraceFromPoint(ctx, x, y) == TrajectoryEnd::Escape ? 0 : 1;
}

int DrawFlowSquare(PictureContext& ctx, double x, double y) {
    ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.particleEmission));
    return EmitSquare(ctx, x, y) == TrajectoryEnd::Escape ? 0 : 1;
}

} // namespace velkora
