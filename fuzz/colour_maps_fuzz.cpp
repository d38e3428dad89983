// SPDX-License-Identifier: MIT
// Any workfile bytes the reader accepts, drawn as the three colour maps (exactly and from estimates first)
// and the stream bands on a small device: whatever the numbers (infinite or not-a-number intensities, huge or
// inverted bounds), the pictures must end without undefined behaviour, and the maps from estimates first
// must paint what the exact kernels paint. The bands run for small tables in
// modest views only, to keep each input quick.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_flow.h"
#include "platform/recording_surface.h"
#include "visual/colour_maps.h"
#include "visual/stream_bands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkora;
    auto flow = fuzz::ReadFuzzFlow(std::span<const std::uint8_t>(data, size), 64, 48);
    if (!flow) return 0;
    FlowModel& model = flow->model;
    const ViewTransform& view = flow->view;
    model.plot.dt = 2.0; // long steps keep each band short enough to fuzz
    ColorPalette palette;
    ScaleRangeStore scale;
    // Escape counts as held once a picture has polled this often: the maps poll once per sample, far
    // fewer; the bands poll once per step, and a few bands traced to their 10,000-step limit (with more
    // traced ahead on the other threads) already take seconds in this instrumented build.
    fuzz::HeldAfterBudget escape(10000);
    RecordingSurface surface(64, 48);
    PictureContext ctx{model, view, surface, escape};
    const ScopedPen pen(surface, Pen::Null());
    (void)DrawPhiMap(ctx, palette, scale);
    (void)DrawPsiMap(ctx, palette, scale);
    (void)DrawPressureMap(ctx, palette, scale);
    // The maps as the browser paints them, from estimates first with the exact kernels where in doubt, are
    // a shortcut and not another picture: the same pixels, the same scale and the same end as the exact
    // kernels' (a difference aborts, which the fuzzer reports as a crash).
    for (const ScalarField field :
         {ScalarField::Potential, ScalarField::StreamFunction, ScalarField::SquaredSpeed}) {
        RecordingSurface exactSurface(64, 48, 64, 48);
        RecordingSurface firstSurface(64, 48, 64, 48);
        ScaleRangeStore exactScale;
        ScaleRangeStore firstScale;
        auto draw = [&](RecordingSurface& target, ScaleRangeStore& range, MapEvaluation how) {
            escape.reset();
            PictureContext drawn{model, view, target, escape};
            const ScopedPen nullPen(target, Pen::Null());
            return DrawColourMap(drawn, palette, range, field, how);
        };
        const PictureResult exact = draw(exactSurface, exactScale, MapEvaluation::Exact);
        const PictureResult first = draw(firstSurface, firstScale, MapEvaluation::EstimateFirst);
        const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        if (exact != first || exactSurface.pixels() != firstSurface.pixels() ||
            !same(exactScale.range.low, firstScale.range.low) ||
            !same(exactScale.range.high, firstScale.range.high))
            __builtin_trap();
    }
    // A band may take 10,000 steps; in a view far wider than high, or of astronomical size, every band
    // does, which is slow but not wrong: such views only get the maps here.
    const ViewBounds& b = model.bounds;
    const double w = b.xmax - b.xmin;
    const double h = b.ymax - b.ymin;
    const bool modestView = std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0 && w / h < 100.0 &&
                            h / w < 100.0 && std::fabs(b.xmin) + std::fabs(b.xmax) < 1e6 &&
                            std::fabs(b.ymin) + std::fabs(b.ymax) < 1e6;
    escape.reset();
    if (model.table.count <= 4 && modestView) (void)DrawStreamBands(ctx, palette);
    return 0;
}
