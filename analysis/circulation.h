// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "model/flow_model.h"
#include "platform/escape_poll.h"
#include "platform/surface.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Values of `ContourShape`: the closed curve the circulation tool integrates along.
enum ContourShapeValue : std::int16_t {
    RectangularContour = 1, ///< the start value
    EllipticalContour = 2,
};

/// \brief Start value of `CirculationPointCount`: steps per side of the rectangle, steps around the ellipse.
inline constexpr std::int32_t DefaultCirculationPointCount = 1000;

/// \brief A contour box in world coordinates: x0 <= x1 and yb <= yt (yt is the upper edge).
struct ContourBox {
    double x0 = 0.0;
    double yb = 0.0;
    double x1 = 0.0;
    double yt = 0.0;
};

/// \brief The world box spanned by two opposite corners given in any order.
[[nodiscard]] ContourBox ContourBoxFromCorners(double xa, double ya, double xb, double yb);

/// \brief The contour box of two pixel points: (min x, min y)-(max x, max y).
[[nodiscard]] PixelRect ContourPixelBox(PixelPoint p, PixelPoint q);

/// \brief Circulation of the probe velocity along the contour inscribed in a world box.
///
/// The rectangle (`ContourShape` 1) is walked clockwise, upper edge first, in `pointCount` steps per side,
/// each step weighted by the velocity at its start, so a counter-clockwise vortex of strength G gives
/// about -G. The ellipse (`ContourShape` 2) is walked counter-clockwise in `pointCount` chords, each
/// weighted by the tangential velocity at its end, and gives about +G.
///
/// Returns nothing when the contour cannot be walked: a box of zero width or height, a point count of 0
/// or less, another shape value, or steps too small to move the running coordinate (a tiny box far from
/// the origin with a huge point count), which would otherwise never reach the side's end.
///
/// A large point count makes a long walk: when escape is given it is polled once before every velocity
/// evaluation, as the pictures poll, and a press ends the walk with nothing. Since there is exactly one
/// poll per sample, a poll that counts its calls also measures the walk's progress (about 4 (N + 1)
/// samples for the rectangle, N + 1 for the ellipse).
[[nodiscard]] std::optional<double> ContourCirculation(const FlowModel& m, const ContourBox& box,
                                                       std::int16_t contourShape, std::int32_t pointCount,
                                                       EscapePoll* escape = nullptr);

/// \brief The same along the contour inscribed in the pixel box (l, t)-(r, b) of the plot window, whose
/// corners are taken to the world with the view mapping.
[[nodiscard]] std::optional<double> ContourCirculation(const FlowModel& m, const ViewTransform& view,
                                                       const PixelRect& box, std::int16_t contourShape,
                                                       std::int32_t pointCount, EscapePoll* escape = nullptr);

/// \brief About how many velocity samples (and Escape polls) the walk of a contour takes: 4 (N + 1) for
/// the rectangle, N + 1 for the ellipse; at least 1.
[[nodiscard]] long long ContourSampleCount(std::int16_t contourShape, std::int32_t pointCount);

} // namespace velkora
