// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief A quantity of the display kernels that a field grid can hold.
enum class GridQuantity { Potential, StreamFunction, Pressure, VelocityU, VelocityV, Speed };

/// \brief The quantity for its command-line name: phi, psi, pi, u, v or speed.
[[nodiscard]] std::optional<GridQuantity> GridQuantityNamed(std::string_view name);

/// \brief One value at (x, y), from the same superpositions as a probe of the display set, so a grid point
/// and a probe at that point agree bit for bit; speed is sqrt(u^2 + v^2).
[[nodiscard]] double GridQuantityAt(const FlowModel& model, GridQuantity quantity, double x, double y);

/// \brief n points from lo to hi inclusive, evenly spaced (lo alone for n = 1).
[[nodiscard]] std::vector<double> EvenAxis(double lo, double hi, int n);

/// \brief The quantity at every (xs[c], ys[r]) into out[r * xs.size() + c], rows by y then x. Pure, so
/// callers may share the rows of a large grid between threads.
void SampleFieldGrid(const FlowModel& model, GridQuantity quantity, std::span<const double> xs,
                     std::span<const double> ys, std::span<double> out);

} // namespace velkora
