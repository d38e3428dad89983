// SPDX-License-Identifier: MIT
#pragma once

#include "visual/picture_context.h"

namespace velkora {

/// \brief The velocity field as a grid of arrows, 25 columns by 15 rows over the view (accumulated
/// coordinates, so an extra column or row can appear at a bound), sharing one scale so that the longest
/// arrow is 1.4 column widths, never below 0.1 world units per unit of speed. Points within 2 R0 of a
/// singularity get no arrow and do not count for the longest one. Escape is polled at every sample point
/// of both passes.
[[nodiscard]] PictureResult DrawSpeedVectors(PictureContext& ctx);

} // namespace velkora
