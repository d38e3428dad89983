// SPDX-License-Identifier: MIT
#include "analysis/field_sample_grid.h"

#include <cmath>

#include "model/kernels.h"

namespace velkora {

// Turns a quantity's name and two axes into a row-major table of field values. The name is matched
// exactly, case included, and an unknown one gives nothing. EvenAxis can build the axes, and
// SampleFieldGrid then asks GridQuantityAt for each crossing, with the display kernels throughout.
std::optional<GridQuantity> GridQuantityNamed(std::string_view name) {
    if (name == "phi") return GridQuantity::Potential;
    if (name == "psi") return GridQuantity::StreamFunction;
    if (name == "pi") return GridQuantity::Pressure;
    if (name == "u") return GridQuantity::VelocityU;
    if (name == "v") return GridQuantity::VelocityV;
    if (name == "speed") return GridQuantity::Speed;
    return std::nullopt;
}

double GridQuantityAt(const FlowModel& model, GridQuantity quantity, double x, double y) {
    switch (quantity) {
    case GridQuantity::Potential:
        return PotentialAt(model, x, y, KernelSet::Display);
    case GridQuantity::StreamFunction:
        return StreamFunctionAt(model, x, y, KernelSet::Display);
    case GridQuantity::Pressure:
        return PressureAt(model, x, y, KernelSet::Display);
    case GridQuantity::VelocityU:
        return VelocityAt(model, x, y, KernelSet::Display).u;
    case GridQuantity::VelocityV:
        return VelocityAt(model, x, y, KernelSet::Display).v;
    case GridQuantity::Speed: {
        const Velocity w = VelocityAt(model, x, y, KernelSet::Display);
        return std::sqrt(w.u * w.u + w.v * w.v);
    }
    }
    // Reached only by a value outside the enumerators.
    return 0.0;
}

std::vector<double> EvenAxis(double lo, double hi, int n) {
    std::vector<double> axis;
    if (n <= 0) return axis;
    axis.reserve(static_cast<std::size_t>(n));
    if (n == 1) {
        // Handled apart because the general formula would divide by n - 1 = 0.
        axis.push_back(lo);
        return axis;
    }
    // For lo = 0, hi = 1 and n = 5 this gives 0, 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < n; ++i) // the last point is hi itself, not a sum that rounded past it
        axis.push_back(i == n - 1 ? hi : lo + (hi - lo) * i / (n - 1));
    return axis;
}

// The caller must size out to at least xs.size() * ys.size(). With three xs, row 1 and column 2
// land at index 5.
void SampleFieldGrid(const FlowModel& model, GridQuantity quantity, std::span<const double> xs,
                     std::span<const double> ys, std::span<double> out) {
    const std::size_t nx = xs.size();
    for (std::size_t r = 0; r < ys.size(); ++r) {
        for (std::size_t c = 0; c < nx; ++c)
            out[r * nx + c] = GridQuantityAt(model, quantity, xs[c], ys[r]);
    }
}

} // namespace velkora
