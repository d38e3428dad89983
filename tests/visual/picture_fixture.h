// SPDX-License-Identifier: MIT
#pragma once

#include "model/flow_model.h"
#include "platform/recording_surface.h"
#include "support/scripted_escape_poll.h"
#include "view/view_transform.h"
#include "visual/picture_context.h"

namespace velkora::test {

/// The start view on a 900 x 600 plot window, a recording surface and a scripted Escape key: what "Go"
/// hands a picture routine, with everything observable.
struct PictureFixture {
    FlowModel model;
    ViewTransform view;
    RecordingSurface surface{900, 600};
    ScriptedEscapePoll escape;
    PictureContext ctx{model, view, surface, escape};

    PictureFixture() { Fit(); }
    /// Re-derives the view from the model's bounds (after a test changes them).
    void Fit() {
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, 900, 600, b.xmin, b.ymin, b.xmax, b.ymax);
    }
    /// A uniform flow of speed 1 along +x and nothing else.
    void UniformOnly(double speed = 1.0) {
        model.uniform = {speed, 0.0};
        ClearSingularities(model.table);
    }
    void Add(std::int16_t kind, double x, double y, double intensity) {
        (void)AppendSingularity(model.table, kind, x, y, intensity);
    }
    [[nodiscard]] PixelPoint Pixel(double x, double y) const {
        return {WorldToWindowX(view, x), WorldToWindowY(view, y)};
    }
};

} // namespace velkora::test
