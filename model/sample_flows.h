// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief One sample flow of the distribution's XYB folder: its file name, what it shows and its
/// definition.
struct SampleFlow {
    std::string_view fileName;
    std::string_view shows; ///< one line on the physics, for the generator's listing
    FlowModel model;
};

/// \brief The sample flows the distribution ships. The files in dist/XYB are written from these by
/// tools/make_samples with the workfile writer.
[[nodiscard]] std::vector<SampleFlow> SampleFlows();

/// \brief Dipoles along the segment from -c to c of the x axis (or the y axis when `alongY`) that stand
/// for a continuous dipole sheet of density k * sqrt(c^2 - s^2): N points of the Gauss-Chebyshev rule of
/// the second kind, so the sheet's far field is met exactly. Along x with k = 2 U b / (a - b) the sheet
/// turns a uniform flow U around the ellipse of half axes a, b (c^2 = a^2 - b^2); along y with k = 2 U it
/// turns the flow around a flat plate across it.
void AppendDipoleSheet(FlowModel& model, double cx, double cy, double c, double k, int n, bool alongY);

} // namespace velkora
