// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/flow_model.h"
#include "platform/surface.h"
#include "visual/flow_picture.h"
#include "visual/picture_context.h"

namespace velkora {

/// \brief The quantity a graph plots; the Flow-Lines choice picks it (`GraphQuantityFor`).
enum class GraphQuantity {
    Across,         ///< velocity component across the line, positive to the left of its direction
    Potential,      ///< PHI
    StreamFunction, ///< PSI
    Pressure,       ///< PI, the squared speed
    None,           ///< plots 0 everywhere
};

/// \brief Trajectory and Speed Vectors plot the velocity across the line, PHI the potential, both PSI
/// choices the stream function, PI the pressure; any other `FlowLineKind` plots 0.
[[nodiscard]] GraphQuantity GraphQuantityFor(FlowLineKind flowLineKind);

/// \brief Direction of the line from (x1, y1) to (x2, y2): pi/2 when x2 - x1 is exactly 0 (whichever way a
/// vertical line was drawn), otherwise atan2(y2 - y1, x2 - x1).
[[nodiscard]] double LineDirection(double x1, double y1, double x2, double y2);

/// \brief The plotted quantity at a world point, with `theta` the line's direction; the probe kernels,
/// and for the velocity a record of an unknown kind counts as a source.
[[nodiscard]] double ProbeValue(const FlowModel& m, GraphQuantity quantity, double theta, double x, double y);

/// \brief One sample point of a graph and the value there.
struct GraphSample {
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
};

/// \brief Running minimum and maximum start values; they also bound the range a graph is scaled to.
inline constexpr double GraphMinStart = 10000000.0;
inline constexpr double GraphMaxStart = -10000000.0;

/// \brief The first pass of a graph: the samples along the line and the range of their values.
struct GraphTable {
    double theta = 0.0; ///< the line's direction
    double nx = 0.0;    ///< unit normal on the left of the direction from the first end to the second
    double ny = 0.0;
    double min = GraphMinStart; ///< never above its start value
    double max = GraphMaxStart; ///< never below its start value
    std::vector<GraphSample> samples;
};

/// \brief Sample points of the line from (x1, y1) to (x2, y2), from the smaller to the larger x for a flat
/// line (|dx| > |dy|) and by y otherwise, in 100 steps grown by repeated addition: 101 points when the last
/// addition lands on the end exactly, 100 when it overshoots. Never more than 101, so a line of length 0
/// ends too.
[[nodiscard]] std::vector<GraphSample> GraphSamplePoints(double x1, double y1, double x2, double y2);

/// \brief The samples of the quantity along a world line and their range; nothing for an empty table,
/// where graph mode draws nothing even when a uniform flow exists.
[[nodiscard]] std::optional<GraphTable> SampleGraph(const FlowModel& m, GraphQuantity quantity, double x1,
                                                    double y1, double x2, double y2);

/// \brief Length of a value's bar in world units, positive along the normal: from the line up to hs when
/// every value is positive (the line stands for the minimum), from -hs up to the line when every value is
/// negative (the line stands for the maximum), and v hs / (max - min) across the line for mixed signs.
/// All values equal: length 0.
[[nodiscard]] double BarLength(double v, double min, double max, double hs);

/// \brief Draws the graph of the Flow-Lines quantity along the line from pixel a (where the drag began)
/// to pixel b (where the pointer last moved): one bar per sample, the frame that spans the bars' range and
/// the minimum and maximum as rotated labels, in the graph colour. Returns false, drawing nothing, when
/// the singularity table is empty.
bool GraphAlongLine(const PictureContext& ctx, FlowLineKind flowLineKind, PixelPoint a, PixelPoint b);

} // namespace velkora
