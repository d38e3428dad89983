// SPDX-License-Identifier: MIT
#pragma once

#include "visual/trajectory_tracer.h"

namespace velkora {

/// \brief Carries a small square (side W/120, lower-left corner at the world point (x, y)) with the flow:
/// its four corners move with their own velocities and one common step chosen as the tracer chooses it,
/// from the corners' mean distances and mean speeds; every ArrowInterval steps the deformed square's
/// outline is drawn with the current pen and copy-pen (the previous raster operation is restored on every
/// way out). Escape is polled before every step. Returns why the emission ended; Limit means more than
/// 10000 outlines or 1 000 000 steps, whichever comes first (with a tiny dt the outlines come rarely).
TrajectoryEnd EmitSquare(PictureContext& ctx, double x, double y);

} // namespace velkora
