// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/flow_model.h"
#include "view/view_transform.h"

namespace velkora {

struct ShellState;

/// \brief Every value of the flow definition a user can change and take back: the table, the uniform
/// flow, the view (bounds and transform together), the picture parameters and colours, and the number of
/// circulation steps. The current file, the modified flag and the tool choices are not part of it.
struct FlowSnapshot {
    SingularityTable table;
    UniformFlow uniform;
    ViewBounds bounds;
    ViewTransform view;
    PlotParameters plot;
    DrawOptions drawOptions;
    DrawColors drawColors;
    ColorBlockSize colorBlockSize;
    double coreRadius = 0.0;
    std::int32_t circulationPointCount = 0;
};

/// \brief The snapshot of the program's state now.
[[nodiscard]] FlowSnapshot CaptureFlow(const FlowModel& model, const ViewTransform& view,
                                       const ShellState& shell);
/// \brief Puts every value of `s` back, bit for bit.
void RestoreFlow(const FlowSnapshot& s, FlowModel& model, ViewTransform& view, ShellState& shell);
/// \brief True when the two hold the same bits in every value (so -0 differs from 0 and a NaN equals
/// itself): a change that only a bit pattern shows is still a change to take back.
[[nodiscard]] bool SameFlow(const FlowSnapshot& a, const FlowSnapshot& b);
/// \brief True when the singularity tables alone hold the same bits (the list selection marks aside).
[[nodiscard]] bool SameTable(const SingularityTable& a, const SingularityTable& b);

} // namespace velkora
