// SPDX-License-Identifier: MIT
#pragma once

#include "model/flow_model.h"
#include "model/kernels.h"

namespace velkora {

/// \brief The velocity the analysis tools integrate and plot: the `ProbeKernels` superposition in table
/// order plus the uniform flow, except that a record of an unknown kind (only a workfile can bring one)
/// is summed with the source kernel instead of being left out.
[[nodiscard]] Velocity ProbeVelocityAt(const FlowModel& m, double x, double y);

} // namespace velkora
