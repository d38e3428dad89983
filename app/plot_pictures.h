// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <memory>
#include <mutex>

#include "palette/color_palette.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief A surface drawing on one of the plot window's images; HORZRES x VERTRES is `device`. With
/// `pixelLock`, each drawing call holds it while it changes pixels.
[[nodiscard]] std::unique_ptr<Surface> SurfaceOnImage(QImage& image, QSize device,
                                                      std::mutex* pixelLock = nullptr);

/// \brief The axes with their arrow tips (nothing while the axes are off).
void DrawPlotAxes(PictureContext& ctx);
/// \brief The symbol of every singularity, in table order.
void DrawPlotSymbols(PictureContext& ctx);
/// \brief The symbol a new singularity of `kind` and `intensity` gets, centred on a pixel.
void DrawSymbolAt(PictureContext& ctx, int kind, double intensity, int px, int py);

} // namespace velkora
