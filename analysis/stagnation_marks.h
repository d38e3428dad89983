// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include "analysis/stagnation_points.h"
#include "model/flow_model.h"
#include "platform/surface.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Colour of the stagnation marks: magenta, which no symbol and no default line colour uses.
inline constexpr ColorRef StagnationMarkColor = 0xFF00FF;

/// \brief A small diagonal cross over each point, as wide as a singularity symbol (so larger on devices
/// of 1000 pixels and more), in StagnationMarkColor; the pen is restored afterwards.
void DrawStagnationMarks(Surface& surface, std::span<const StagnationPoint> points,
                         const ViewTransform& view);

/// \brief The stagnation points of the last flow and view asked for. A repaint asks again for an unchanged
/// flow, and the search costs far more than a comparison.
class StagnationPointCache {
  public:
    /// \brief The points of the model's flow inside its view bounds, searched again only when the
    /// singularities, the uniform flow, the core radius or the bounds changed.
    [[nodiscard]] const std::vector<StagnationPoint>& pointsFor(const FlowModel& model);
    /// \brief The points kept for the model's flow and bounds, or null when they must be searched again.
    [[nodiscard]] const std::vector<StagnationPoint>* find(const FlowModel& model) const;
    /// \brief Keeps `points` as those of `model`'s flow inside its bounds (a search run elsewhere).
    void store(const FlowModel& model, std::vector<StagnationPoint> points);

  private:
    bool filled_ = false;
    SingularityTable table_;
    UniformFlow uniform_;
    ViewBounds bounds_;
    double coreRadius_ = 0.0;
    std::vector<StagnationPoint> points_;
};

} // namespace velkora
