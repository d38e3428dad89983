// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/flow_model.h"

namespace velkora {

/// \brief The link between world coordinates (y up) and window pixels (y down).
struct ViewTransform {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t width = 0;  ///< client width when FitView last ran
    std::int16_t height = 0; ///< client height when FitView last ran
    std::int16_t ox = 0;     ///< pixel column of the world origin
    std::int16_t oy = 0;     ///< pixel row of the world origin
    double sx = 0.0;         ///< pixels per world unit across
    double sy = 0.0;         ///< pixels per world unit upwards
};

/// \brief Pixel value for a NaN coordinate: far outside any window, and always the same.
inline constexpr std::int16_t NanPixel = -32768;

/// \brief Truncates toward zero into the 16-bit pixel range; values beyond it saturate at its ends
/// (they must never wrap back into the window) and NaN maps to NanPixel.
[[nodiscard]] std::int16_t SaturatePixel(long double v);

/// \brief Sets the view bounds and derives the transform from a client area of width x height pixels.
///
/// Symmetric views put the world origin at the window centre and (0,0)-based views at the bottom-left
/// corner; any other bounds (only a workfile can bring them) are mapped exactly onto the window, origin at
/// trunc(-Xmin sx), trunc(Ymax sy), per axis. Equal lower and upper bounds are widened by 1, as the Scale
/// dialog does, so the scale stays finite.
void FitView(ViewTransform& t, ViewBounds& bounds, int clientWidth, int clientHeight, double xmin,
             double ymin, double xmax, double ymax);

/// \brief sx x + ox, formed in extended precision, truncated toward zero and saturated.
[[nodiscard]] std::int16_t WorldToWindowX(const ViewTransform& t, double x);
/// \brief (-y) sy + oy, formed in extended precision, truncated toward zero and saturated.
[[nodiscard]] std::int16_t WorldToWindowY(const ViewTransform& t, double y);
/// \brief (X - ox) / sx.
[[nodiscard]] double WindowToWorldX(const ViewTransform& t, int px);
/// \brief -((Y - oy) / sy).
[[nodiscard]] double WindowToWorldY(const ViewTransform& t, int py);

} // namespace velkora
