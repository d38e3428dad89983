// SPDX-License-Identifier: MIT
#pragma once

#include "model/flow_model.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Why a zoom or pan was or was not taken.
enum class ViewChangeResult {
    Changed,     ///< the new bounds are usable
    Saturates,   ///< the world origin's pixel would leave the 16-bit range, so the mapping would break
    NotDistinct, ///< neighbouring pixels would no longer map to distinct world values (or bounds overflow)
};

/// \brief One wheel notch magnifies the view by this factor.
inline constexpr double WheelZoomFactor = 1.25;

/// \brief Bounds for a window of `clientWidth` x `clientHeight` pixels whose scales are `factor` times those
/// of `t` (fitted to `bounds`), placed so that the world point at the centre of pixel (px, py) stays there
/// once FitView maps the bounds onto the window. `factor` above 1 zooms in. `out` is set only when the
/// result is Changed.
[[nodiscard]] ViewChangeResult ZoomBoundsAbout(const ViewTransform& t, const ViewBounds& bounds,
                                               int clientWidth, int clientHeight, int px, int py,
                                               double factor, ViewBounds& out);

/// \brief `bounds` shifted so that the picture follows a drag of (dx, dy) pixels: the world moves with the
/// pointer by dx / sx across and dy / sy upwards. `out` is set only when the result is Changed.
[[nodiscard]] ViewChangeResult PanBounds(const ViewTransform& t, const ViewBounds& bounds, int dx, int dy,
                                         ViewBounds& out);

/// \brief Whether FitView can map `b` onto a window of that size without saturating the origin's pixel and
/// with distinct world values at neighbouring pixels.
[[nodiscard]] ViewChangeResult CheckViewBounds(const ViewBounds& b, int clientWidth, int clientHeight);

} // namespace velkora
