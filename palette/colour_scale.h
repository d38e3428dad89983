// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "platform/surface.h"

namespace velkora {

/// \brief The strip's label font: the main window's strip font, Arial in a 14-pixel character cell, whose
/// em (the height a Font asks for) is 12 pixels.
[[nodiscard]] Font StripFont();

/// \brief The label of palette entry q: q x (high - low) / 255 in "%.4lf", with a decimal point in every
/// locale. The low value is not added, matching the colour maps, whose index is proportional to the value
/// itself.
[[nodiscard]] std::string ColourScaleLabel(int q, const ScaleRange& range);

/// \brief Paints the colour scale into a client area of width x height pixels: sixteen bands of height
/// height / 16 showing entries 0, 16, ... 240 from the top, each filled from (2, y) to (width - 2, y + h + 1)
/// and labelled at (2, y) in black on a transparent background, clipped to its band. Rows below the
/// sixteenth band keep the background. An area under 16 pixels high has no room for a band and is left
/// as it is.
void PaintColourScale(Surface& surface, int width, int height, const ColorPalette& palette,
                      const ScaleRange& range);

} // namespace velkora
