// SPDX-License-Identifier: MIT
#include "app/plot_pictures.h"

#include "platform/qt/painter_surface.h"
#include "view/plot_painter.h"

namespace velkora {

// Thin adapters that hand a context's surface, model and view to the plot painter, plus the
// factory for a surface on an image.
std::unique_ptr<Surface> SurfaceOnImage(QImage& image, QSize device, std::mutex* pixelLock) {
    auto surface = std::make_unique<PainterSurface>(image, device.width(), device.height());
    // Only the pointer is passed on, so the mutex must outlive the surface.
    surface->setPixelLock(pixelLock);
    return surface;
}

void DrawPlotAxes(PictureContext& ctx) {
    DrawAxes(ctx.surface, ctx.model, ctx.view);
}

void DrawPlotSymbols(PictureContext& ctx) {
    DrawSingularitySymbols(ctx.surface, ctx.model.table, ctx.view);
}

void DrawSymbolAt(PictureContext& ctx, int kind, double intensity, int px, int py) {
    // `kind` is narrowed to 16 bits and must fit that range to arrive unchanged.
    DrawSymbolFor(ctx.surface, static_cast<std::int16_t>(kind), intensity, px, py);
}

} // namespace velkora
