// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "analysis/circulation.h"
#include "document/tool_state.h"

namespace velkora {

/// \brief The shell's own program state beside the flow model: the tool choices, the circulation
/// contour's shape and the file dialogs' shared name and folder.
struct ShellState {
    ToolState tools;
    std::int16_t contourShape = RectangularContour;                    ///< `ContourShapeValue`
    std::int32_t circulationPointCount = DefaultCirculationPointCount; ///< steps of the circulation contour
    std::string fileDialogPath;
    std::string fileDialogDir;
};

} // namespace velkora
