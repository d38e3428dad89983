// SPDX-License-Identifier: MIT
// Any workfile bytes the reader accepts, drawn in a small window as everything the simulator draws: the
// six pictures of "Go", a particle path, a flow square, a circulation contour of both shapes and a graph
// line of every quantity. Whatever the numbers (infinite or not-a-number speeds and intensities, huge,
// inverted or infinite bounds, tiny or absurd dt, dx and dy), every routine must end and never hand the
// surface a coordinate that escaped the saturating view mapping.
//
// Legitimate work can be large (every trajectory and band may run to its step limit), so each routine
// gets a budget of Escape polls, after which the key counts as held down, as a user would hold it: from
// then on the routine must end promptly whatever its spacings and counts. A routine that goes on anyway
// (a sweep over trillions of start points, a loop that never polls) runs into the fuzzer's time limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "analysis/circulation.h"
#include "analysis/graph_mode.h"
#include "fuzz/fuzz_flow.h"
#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "platform/counting_surface.h"
#include "visual/colour_maps.h"
#include "visual/speed_vectors.h"
#include "visual/square_emission.h"
#include "visual/stream_bands.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

namespace {

constexpr int Width = 64;
constexpr int Height = 48;
/// Every picture's work grows with the table; a few records reach every kernel and every rule.
constexpr int MaxRecords = 3;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkora;
    auto flow = fuzz::ReadFuzzFlow(std::span<const std::uint8_t>(data, size), Width, Height);
    if (!flow) return 0;
    FlowModel& model = flow->model;
    const ViewTransform& view = flow->view;
    while (model.table.count > MaxRecords)
        RemoveSingularity(model.table, model.table.count - 1);
    // Larger cells: fewer stream bands, each of which may take its full 10 000 steps.
    model.colorBlockSize = {8, 8};

    const ColorPalette palette{};
    ScaleRangeStore scale;
    fuzz::HeldAfterBudget escape(100000);
    CountingSurface surface(Width, Height);
    PictureContext ctx{model, view, surface, escape};
    const ScopedPen nullPen(surface, Pen::Null());
    auto run = [&](auto&& routine) {
        escape.reset();
        routine();
    };

    run([&] { DrawTrajectoryPicture(ctx); });
    run([&] { (void)DrawPhiMap(ctx, palette, scale); });
    run([&] { (void)DrawPsiMap(ctx, palette, scale); });
    run([&] { (void)DrawStreamBands(ctx, palette); });
    run([&] { (void)DrawPressureMap(ctx, palette, scale); });
    run([&] { (void)DrawSpeedVectors(ctx); });

    // The tools act at pixels of the window, as a click or a drag gives them.
    const double cx = WindowToWorldX(view, Width / 2);
    const double cy = WindowToWorldY(view, Height / 2);
    run([&] { (void)TraceFromPoint(ctx, cx, cy); });
    run([&] { (void)EmitSquare(ctx, cx, cy); });
    for (const std::int16_t shape : {RectangularContour, EllipticalContour})
        run([&] {
            (void)ContourCirculation(model, view, PixelRect{8, 6, 40, 30}, shape,
                                     DefaultCirculationPointCount, &escape);
        });
    for (const FlowLineKind kind : AllFlowLineKinds)
        (void)GraphAlongLine(ctx, kind, {4, 40}, {60, 6});

    // A coordinate beyond the saturated range means a real reached an integer unsaturated.
    if (surface.outOfRange() != 0) std::abort();
    return 0;
}
