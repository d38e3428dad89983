// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "model/singularity.h"
#include "platform/color_ref.h"

namespace velkora {

/// \brief The uniform flow: speed U (any sign) and angle alpha in radians, counter-clockwise from +x.
struct UniformFlow {
    double speed = 0.0;
    double angle = 0.0;
};

/// \brief The world rectangle shown in the plot window.
struct ViewBounds {
    double xmin = -15.0;
    double xmax = 15.0;
    double ymin = -10.0;
    double ymax = 10.0;
    [[nodiscard]] double width() const { return xmax - xmin; }
    [[nodiscard]] double height() const { return ymax - ymin; }
};

/// \brief Step and spacing of the trajectory pictures (the dialog's labels read dt, dx, dy).
struct PlotParameters {
    double dt = 0.2;
    double dx = 2.0;
    double dy = 1.0;
};

/// \brief Which trajectory families "Go" starts.
struct DrawOptions {
    std::int16_t leftToRight = 1;
    std::int16_t rightToLeft = 1;
    std::int16_t topToBottom = 1;
    std::int16_t bottomToTop = 1;
    std::int16_t aroundSingularity = 1;
};

/// \brief The line colours of the pictures; only the first three travel in workfiles.
struct DrawColors {
    ColorRef flowLines = 0x000000;         ///< black
    ColorRef aroundSingularity = 0xFF0000; ///< blue
    ColorRef particleEmission = 0x0000FF;  ///< red
    ColorRef speedVectors = 0xFF0000;      ///< blue
    ColorRef graph = 0xFF00FF;             ///< magenta
};

/// \brief Cell size of the colour maps and stream bands, in pixels.
struct ColorBlockSize {
    std::int16_t width = 3;
    std::int16_t height = 3;
};

/// \brief The whole flow definition and the model-wide values, one instance, owned by the application.
/// Member initialisers are the start values; a default-constructed model is the state at start-up.
struct FlowModel {
    SingularityTable table;
    std::int16_t currentKind = Source;
    PlotParameters plot;
    double coreRadius = 0.1; ///< rc; the cut-off radius R0 is derived from it
    ColorBlockSize colorBlockSize;
    UniformFlow uniform;
    double currentIntensity = -1.0; ///< so the first mouse insertion is a sink
    std::string currentFileName = "untitled";
    std::int16_t flowModified = 0;
    std::int16_t axisOn = 1;
    ViewBounds bounds;
    DrawOptions drawOptions;
    DrawColors drawColors;

    /// \brief R0 = 10 rc: the display kernels' cut-off and the tracer's near-zone release distance.
    [[nodiscard]] double cutoffRadius() const { return 10.0 * coreRadius; }
};

/// \brief True when there is nothing to draw: no singularity and a speed of exactly 0.
[[nodiscard]] inline bool IsFlowEmpty(const FlowModel& m) {
    return m.table.count == 0 && m.uniform.speed == 0.0;
}

} // namespace velkora
