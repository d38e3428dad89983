// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "analysis/circulation.h"
#include "analysis/tool_mode.h"
#include "platform/messages.h"
#include "platform/surface.h"
#include "visual/flow_picture.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief A circulation contour or a graph line being dragged in the plot window, in plot-window pixels.
struct ContourDrag {
    std::int16_t dragging = 0;
    PixelPoint anchor;  ///< where the left button went down
    PixelPoint current; ///< the pointer's last position seen while dragging
    PixelPoint drawn;   ///< where the rubber band was last drawn to
};

/// \brief Called with true just before a contour's integral or a graph is computed and with false right
/// after, so that the window can show its busy cursor meanwhile. May be empty.
using BusyCallback = std::function<void(bool busy)>;

/// \brief What the contour and graph tools read and draw on when the drag moves or ends.
struct ContourToolContext {
    PictureContext picture; ///< the flow, the view and the plot window's surface
    Messages& messages;
    std::int16_t toolMode = CirculationTool;                ///< CirculationTool or GraphTool
    std::int16_t contourShape = RectangularContour;         ///< `ContourShapeValue`
    std::int32_t pointCount = 1000;                         ///< `CirculationPointCount`
    FlowLineKind flowLineKind = FlowLineKind::Trajectories; ///< picks the graph's quantity
    BusyCallback busy;
};

/// \brief What the end of a drag did.
struct ContourOutcome {
    enum class Kind {
        Nothing,     ///< no movement, a contour with nothing to walk, another shape, or an empty table
        Circulation, ///< the result was shown in a message box
        Graph,       ///< a graph was drawn
    };
    Kind kind = Kind::Nothing;
    double circulation = 0.0;
};

/// \brief Left button pressed in mode 6 or 7: the drag begins; nothing is drawn yet and the mouse is not
/// captured.
void BeginContourDrag(ContourDrag& drag, PixelPoint press);

/// \brief Redraws the rubber band from the drawn point to the current point: the inverted focus outline
/// of the box for a rectangle, a not-xor ellipse outline, a not-xor line in the graph mode, nothing for
/// another shape. Each is drawn twice, at the old place (erasing it) and at the new one.
void UpdateRubberBand(ContourDrag& drag, Surface& surface, std::int16_t toolMode, std::int16_t contourShape);

/// \brief Pointer movement: in mode 6 or 7 while dragging, stores the point and redraws the rubber band.
void MoveContourDrag(ContourDrag& drag, PixelPoint point, Surface& surface, std::int16_t toolMode,
                     std::int16_t contourShape);

/// \brief Left button released while dragging: ends the drag (the flag is cleared here too), erases the
/// rubber band and then shows the circulation along the contour (" Circulation = %.2lf", caption
/// "VELKORA", owned by the focus window) or draws the graph along the line. The contour ends at the last
/// pointer movement, not at the release point. A pointer back on the anchor produces nothing; a contour
/// of zero width or height, or a point count of 0 or less, shows nothing after the erasure, and neither
/// does a walk that the picture context's Escape poll stopped (it is polled once per sample).
ContourOutcome FinishContour(ContourDrag& drag, ContourToolContext& ctx);

} // namespace velkora
