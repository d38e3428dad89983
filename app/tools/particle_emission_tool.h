// SPDX-License-Identifier: MIT
#pragma once

#include "app/tools/plot_tool.h"

namespace velkora {

/// \brief The particle emission mode: a left click sends a particle from the pointer along the flow.
class ParticleEmissionPlotTool final : public PlotTool {
  public:
    using PlotTool::PlotTool;

    void press(QPoint p, Qt::KeyboardModifiers) override { host_.startEmission(p, false); }
    [[nodiscard]] std::optional<ShellCursorId> cursor() const override {
        return ShellCursorId::ParticleEmission;
    }
};

} // namespace velkora
