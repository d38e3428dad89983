// SPDX-License-Identifier: MIT
#include "app/tools/circulation_tool.h"

namespace velkora {

void CirculationPlotTool::release(QPoint) {
    if (!drag_.dragging) return;
    const ShellState& shell = host_.shell();
    // A contour walked in no steps has no circulation: the status line says why nothing follows the drag.
    // A key may have switched the mode during the drag; the mode now decides.
    const bool noPoints = shell.tools.toolMode == CirculationTool && shell.circulationPointCount <= 0 &&
                          !(drag_.current == drag_.anchor);
    if (finish() && noPoints)
        host_.status().ShowStatus(0, "No circulation: the number of points (Circulation, n. Points...) "
                                     "must be positive.");
}

} // namespace velkora
