// SPDX-License-Identifier: MIT
#pragma once

#include "visual/trajectory_tracer.h"

namespace velkora {

/// \brief The whole trajectory picture as "Go", printing and `velkora render` draw it: a pen in the
/// flow-lines colour for the enabled edge sweeps (left edge upwards, top edge rightwards, right edge
/// downwards, bottom edge leftwards), then a pen in the around-singularity colour for the rings. The pen
/// the caller had selected (the null pen during "Go") is back when it returns, so the symbols drawn next
/// get no outline.
PictureResult DrawTrajectoryPicture(PictureContext& ctx, TraceLog* log = nullptr);

} // namespace velkora
