// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "palette/color_palette.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief The seed families of the stream bands, in the order they are drawn.
enum class StreamBandFamily {
    LeftToRight = 1,
    BottomToTop = 2,
    RightToLeft = 3,
    TopToBottom = 4,
    AroundSingularity = 5
};

/// \brief One band's start: the seed segment P1-P2, the colour coordinate e and the length unit f.
struct StreamBandSeed {
    StreamBandFamily family = StreamBandFamily::LeftToRight;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double e = 0.0;
    double f = 0.0;
};

/// \brief Hands every seed of the families enabled in DrawOptions to visit, in drawing order: left edge
/// downwards, bottom edge to the right, right edge upwards, top edge to the left, then 37 seeds on a
/// spiral around each source of positive strength, each dipole, and each vortex unless it is alone in
/// still fluid. Stops, returning false, as soon as visit returns false.
bool ForEachStreamBandSeed(const FlowModel& model, const std::function<bool(const StreamBandSeed&)>& visit);

/// \brief The palette entry of a band with colour coordinate e: (e - Ymin) x 255 / (Ymax - Ymin),
/// truncated, low 16 bits, wrapped by 255.
[[nodiscard]] int StreamBandColourIndex(const ViewBounds& bounds, double e);

/// \brief Carries the band seeded by P1 = (x1, y1), P2 = (x2, y2) along the flow, each end a distance
/// L = dt f / 0.2 per step, filling the quadrilateral swept by each step (four narrower strips once the
/// band is 2.5 f wide). Stops when Escape was pressed (polled before every step); completes when the band
/// ended for any other reason: both ends out of the view enlarged by 1.005, 10,000 steps, an end within 1.75
/// f of a singularity, a stagnation point, a width of 40 f, an inner strip edge too long, or an end velocity
/// that is not finite. Expects a null pen selected.
[[nodiscard]] PictureResult TraceStreamBand(PictureContext& ctx, const ColorPalette& palette, double x1,
                                            double y1, double x2, double y2, double e, double f);

/// \brief Covers the view with stream bands from every seed, stopping at the first Escape.
[[nodiscard]] PictureResult DrawStreamBands(PictureContext& ctx, const ColorPalette& palette);

/// \brief False when two of the first three corners of a closed outline coincide (a step that moved less
/// than a pixel); the fourth corner is not compared. Outlines of fewer than three corners are not drawable.
[[nodiscard]] bool QuadIsDrawable(std::span<const PixelPoint> corners);

} // namespace velkora
