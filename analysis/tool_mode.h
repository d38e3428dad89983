// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace velkora {

/// \brief What a left click in the plot window does: the toolbar's seven tool modes. The contour and graph
/// tools of this folder act on the last two.
enum ToolModeValue : std::int16_t {
    InsertTool = 1,
    MoveTool = 2,
    DeleteTool = 3,
    ParticleEmissionTool = 4,
    FlowSquaresTool = 5,
    CirculationTool = 6,
    GraphTool = 7,
};

} // namespace velkora
