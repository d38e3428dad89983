// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief The pictures of the Flow-Lines menu, numbered as its commands are (command - 700).
enum class FlowLineKind : std::int16_t {
    Trajectories = 1,
    PhiMap = 2,
    PsiMap = 3,
    StreamBands = 4,
    PressureMap = 5,
    SpeedVectors = 6,
};

/// \brief Every Flow-Lines picture in menu order.
inline constexpr FlowLineKind AllFlowLineKinds[] = {FlowLineKind::Trajectories, FlowLineKind::PhiMap,
                                                    FlowLineKind::PsiMap,       FlowLineKind::StreamBands,
                                                    FlowLineKind::PressureMap,  FlowLineKind::SpeedVectors};

/// \brief The kind with menu number `value` (1-6); none outside that range.
[[nodiscard]] std::optional<FlowLineKind> FlowLineKindFromNumber(int value);
/// \brief The name the command line uses: trajectory, phi, psi, bands, pressure, vectors.
[[nodiscard]] std::string_view FlowLineKindName(FlowLineKind kind);
/// \brief The kind of a command-line name; none for an unknown name.
[[nodiscard]] std::optional<FlowLineKind> FlowLineKindFromName(std::string_view name);
/// \brief True for the pictures painted from the palette: the three colour maps and the stream bands.
[[nodiscard]] bool PaintsWithPalette(FlowLineKind kind);
/// \brief True for the colour maps, which hand their value range to the colour scale when complete.
[[nodiscard]] bool HasScaleRange(FlowLineKind kind);

/// \brief The picture "Go" draws for a Flow-Lines choice, over what the surface shows: the one place that
/// decides which routine draws which kind, for the plot window, the command line and the printed page.
/// Each routine selects the pens it needs; the colour maps and bands paint with `palette`, and a completed
/// colour map hands its range to `scale`.
[[nodiscard]] PictureResult DrawFlowPicture(FlowLineKind kind, PictureContext& ctx,
                                            const ColorPalette& palette, ScaleRangeSink& scale);

/// \brief What "Go" leaves on the plot: the picture drawn with the null pen selected (so that filled
/// symbols get no outline), then the axes and the singularities' symbols.
[[nodiscard]] PictureResult DrawGoPicture(FlowLineKind kind, PictureContext& ctx, const ColorPalette& palette,
                                          ScaleRangeSink& scale);

/// \brief One particle path from a world point, in the particle-emission colour.
[[nodiscard]] PictureResult DrawParticlePath(PictureContext& ctx, double x, double y);
/// \brief One flow square from a world point, in the particle-emission colour.
[[nodiscard]] PictureResult DrawFlowSquare(PictureContext& ctx, double x, double y);

} // namespace velkora
