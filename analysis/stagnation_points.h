// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief A point where the display velocity vanishes, with the pressure field PI there.
struct StagnationPoint {
    double x = 0.0;
    double y = 0.0;
    double pi = 0.0;
};

/// \brief The derivatives of the display velocity: du/dx, du/dy, dv/dx, dv/dy.
struct VelocityJacobian {
    double dudx = 0.0;
    double dudy = 0.0;
    double dvdx = 0.0;
    double dvdy = 0.0;
};

/// \brief Analytic Jacobian of the superposed velocity at (x, y). The uniform flow adds nothing; each
/// singularity's conjugate velocity u - iv is analytic in z, so its derivative w' gives the whole matrix:
/// du/dx = -dv/dy = Re w', du/dy = dv/dx = -Im w'. At a centre the entries are not finite.
[[nodiscard]] VelocityJacobian VelocityJacobianAt(const FlowModel& model, double x, double y);

/// \brief True when the fluid is at rest: no uniform flow and every singularity of intensity 0, so the
/// speed is zero everywhere and no stagnation point stands apart from the rest.
[[nodiscard]] bool IsFluidAtRest(const FlowModel& model);

/// \brief Every stagnation point of the display velocity inside the view box (inclusive), sorted by x,
/// then y. Newton steps with the analytic Jacobian start from the local minima of the speed on a grid
/// finer than the singularities' spacing and from small rings around each singularity; points closer
/// together than a small fraction of the view are merged, and points within `CoreRadius` of a singularity
/// are left out, since the display kernels are not the flow there. A fluid at rest has none.
[[nodiscard]] std::vector<StagnationPoint> FindStagnationPoints(const FlowModel& model,
                                                                const ViewBounds& view);

} // namespace velkora
