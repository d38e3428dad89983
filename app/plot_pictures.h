#pragma once

#include <QImage>
#include <functional>
#include <memory>

#include "palette/color_palette.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief What a colour picture needs from the shell beyond its context: where its value range goes when
/// it completes (the colour scale window).
struct PictureHooks {
    const ColorPalette* palette = nullptr; ///< the colour maps and stream bands paint with it
    std::function<void(double low, double high)> setScaleRange;
};

/// \brief A surface drawing on one of the plot window's images; HORZRES x VERTRES is `device`.
[[nodiscard]] std::unique_ptr<Surface> SurfaceOnImage(QImage& image, QSize device);

/// \brief The axes with their arrow tips (nothing while the axes are off).
void DrawPlotAxes(PictureContext& ctx);
/// \brief The symbol of every singularity, in table order.
void DrawPlotSymbols(PictureContext& ctx);
/// \brief The symbol a new singularity of `kind` and `intensity` gets, centred on a pixel.
void DrawSymbolAt(PictureContext& ctx, int kind, double intensity, int px, int py);

/// \brief The picture "Go" draws for a Flow-Lines choice, over what the surface shows, with the pens the
/// choice asks for; any other value draws nothing. Returns 1 when finished, 0 when stopped by Escape.
int DrawFlowPicture(int flowLineKind, PictureContext& ctx, const PictureHooks& hooks);

/// \brief One particle path from a world point, in the particle-emission colour.
int DrawParticlePath(PictureContext& ctx, double x, double y);
/// \brief One flow square from a world point, in the particle-emission colour.
int DrawFlowSquare(PictureContext& ctx, double x, double y);

} // namespace velkora
