// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "visual/field_grid.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief The sampling grid of the colour maps. It follows the device (HORZRES x VERTRES) and the colour
/// block size, not the plot window, so a narrower window shows the same cells, overlapping.
struct ColourMapGrid {
    int blockWidth = 1;   ///< W; a block size of 0 or less counts as 1
    int blockHeight = 1;  ///< H
    double nx = 0.0;      ///< HORZRES / (2W - 1), not rounded
    double ny = 0.0;      ///< VERTRES / (2H - 1)
    double dx = 0.0;      ///< paint pass step across
    double dy = 0.0;      ///< paint pass step upwards
    double rangeDx = 0.0; ///< range pass step: 2 (2W - 1) paint steps
    double rangeDy = 0.0;
};

/// \brief The grid for the model's view and block size on a device of horzRes x vertRes pixels.
[[nodiscard]] ColourMapGrid ColourMapGridFor(const FlowModel& model, int horzRes, int vertRes);

/// \brief How the paint pass of a colour map evaluates. Both paint the same pixels: estimating first colours
/// a cell from an estimate with a known bound where every value within the bound has the same palette
/// entry, and evaluates exactly the cells in doubt.
enum class MapEvaluation {
    Default,       ///< estimate first where that is cheaper (EstimateMapsFirst), else exact
    Exact,         ///< every value from the exact kernels
    EstimateFirst, ///< estimates first, exact kernels for the columns they leave in doubt
};

/// \brief Colour map of the velocity potential PHI. Two passes over the grid, column by column from the
/// left, each column from the bottom: a coarse range pass (start values max -1e6, min 1e6 that also act
/// as bounds; Escape polled after each value), then the paint pass (Escape polled after each value), one
/// null-pen rectangle per sample in the palette entry of value x 255 / (max - min), wrapped. Hands
/// (min, max) to the scale only when complete.
/// Expects a null pen selected. buffers may be null; a caller drawing often passes its own.
[[nodiscard]] PictureResult DrawPhiMap(PictureContext& ctx, const ColorPalette& palette,
                                       ScaleRangeSink& scale, FieldGridBuffers* buffers = nullptr);

/// \brief Colour map of the stream function PSI: as DrawPhiMap, with start values max -1e7, min 1e7.
[[nodiscard]] PictureResult DrawPsiMap(PictureContext& ctx, const ColorPalette& palette,
                                       ScaleRangeSink& scale, FieldGridBuffers* buffers = nullptr);

/// \brief Colour map of the pressure field PI, the squared speed: start values max 0, min 1e5; the range
/// pass polls no Escape and leaves out samples within 0.2 R0 of a singularity, whose unbounded speed would
/// swamp the range; the index is taken from (value - min) x 255 / (max - min).
[[nodiscard]] PictureResult DrawPressureMap(PictureContext& ctx, const ColorPalette& palette,
                                            ScaleRangeSink& scale, FieldGridBuffers* buffers = nullptr);

/// \brief The map of one field, evaluated as `evaluation` says: the three routines above are this with
/// MapEvaluation::Default.
[[nodiscard]] PictureResult DrawColourMap(PictureContext& ctx, const ColorPalette& palette,
                                          ScaleRangeSink& scale, ScalarField field, MapEvaluation evaluation,
                                          FieldGridBuffers* buffers = nullptr);

} // namespace velkora
