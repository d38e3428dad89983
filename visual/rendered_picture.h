// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "visual/flow_picture.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief A click of one of the two emission tools after "Go": a particle path, or with `square` a flow
/// square, from a world point.
struct EmissionClick {
    bool square = false;
    double x = 0.0;
    double y = 0.0;
};

/// \brief What a headless picture did.
struct RenderedPicture {
    bool nothingToDo = false; ///< the flow is empty: "Go" refused it and only axes and symbols were drawn
    bool completed = false;   ///< the picture (and every click after it) was drawn to its end
};

/// \brief A plot window's picture without a window, on a surface showing its background: the axes and the
/// symbols as the flow opens, then what "Go" draws for `kind` (nothing for an empty flow), then each click
/// of the emission tools in order, each followed by the axes as the plot window redraws them, and after any
/// click the symbols again with the null pen. The command line's render and the scripting module share it,
/// so their pixels agree.
[[nodiscard]] RenderedPicture DrawRenderedPicture(FlowLineKind kind, PictureContext& ctx,
                                                  const ColorPalette& palette, ScaleRangeSink& scale,
                                                  std::span<const EmissionClick> clicks);

} // namespace velkora
