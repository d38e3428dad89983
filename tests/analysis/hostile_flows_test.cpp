// SPDX-License-Identifier: MIT
// Every picture and tool over flows a workfile can bring but no dialog would: an infinite speed, a
// not-a-number intensity, infinite bounds, spacings far below a pixel, astronomical bounds, a not-a-number
// speed with long steps and a vanishing dt. Each must end after a bounded amount of work and draw a
// bounded number of primitives, never at a coordinate that escaped the saturating view mapping.
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "analysis/circulation.h"
#include "analysis/graph_mode.h"
#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "platform/counting_surface.h"
#include "support/watchdog_escape_poll.h"
#include "view/view_transform.h"
#include "visual/colour_maps.h"
#include "visual/speed_vectors.h"
#include "visual/square_emission.h"
#include "visual/stream_bands.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

using namespace velkora;
using velkora::test::PollBudgetExceeded;
using velkora::test::WatchdogEscapePoll;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

/// A source, a vortex and a dipole in the start view with a uniform flow of 1, changed by one hostile value.
struct HostileFlow {
    const char* name;
    std::function<void(FlowModel&)> change;
};

FlowModel MakeFlow(const HostileFlow& flow, ViewTransform& view) {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    (void)AppendSingularity(m.table, Source, 3.0, 2.0, 10.0);
    (void)AppendSingularity(m.table, Vortex, -4.0, -3.0, 5.0);
    (void)AppendSingularity(m.table, Dipole, 5.0, -5.0, 2.0);
    flow.change(m);
    const ViewBounds b = m.bounds;
    FitView(view, m.bounds, 900, 600, b.xmin, b.ymin, b.xmax, b.ymax);
    return m;
}

const HostileFlow NonFiniteFlows[] = {
    {"U = inf", [](FlowModel& m) { m.uniform.speed = Inf; }},
    {"a NaN intensity", [](FlowModel& m) { m.table[0].intensity = NaN; }},
    {"infinite bounds",
     [](FlowModel& m) {
         m.bounds = {-Inf, Inf, -Inf, Inf};
     }},
};

const HostileFlow EndlessSweepFlows[] = {
    {"dx = dy = 1e-12",
     [](FlowModel& m) {
         m.plot.dx = 1e-12;
         m.plot.dy = 1e-12;
     }},
    {"Xmax = 1e308", [](FlowModel& m) { m.bounds.xmax = 1e308; }},
    {"U = NaN with dt = 2",
     [](FlowModel& m) {
         m.uniform.speed = NaN;
         m.plot.dt = 2.0;
     }},
};

/// One picture or tool, drawn as "Go", a click or a drag would draw it.
struct Picture {
    const char* name;
    std::function<void(PictureContext&)> draw;
};

const ColorPalette Palette{};

const Picture Pictures[] = {
    {"trajectory", [](PictureContext& c) { (void)DrawTrajectoryPicture(c); }},
    {"phi",
     [](PictureContext& c) {
         ScaleRangeStore s;
         (void)DrawPhiMap(c, Palette, s);
     }},
    {"psi",
     [](PictureContext& c) {
         ScaleRangeStore s;
         (void)DrawPsiMap(c, Palette, s);
     }},
    {"bands", [](PictureContext& c) { (void)DrawStreamBands(c, Palette); }},
    {"pressure",
     [](PictureContext& c) {
         ScaleRangeStore s;
         (void)DrawPressureMap(c, Palette, s);
     }},
    {"vectors", [](PictureContext& c) { (void)DrawSpeedVectors(c); }},
    {"particle", [](PictureContext& c) { (void)TraceFromPoint(c, 1.0, 1.0); }},
    {"flow square", [](PictureContext& c) { (void)EmitSquare(c, 1.0, 1.0); }},
    {"circulation",
     [](PictureContext& c) {
         for (const std::int16_t shape : {RectangularContour, EllipticalContour})
             (void)ContourCirculation(c.model, c.view, PixelRect{100, 100, 400, 300}, shape,
                                      DefaultCirculationPointCount, &c.escape);
     }},
    {"graph",
     [](PictureContext& c) {
         for (const FlowLineKind kind : AllFlowLineKinds)
             (void)GraphAlongLine(c, kind, {100, 100}, {400, 300});
     }},
};

/// More polls than any of these pictures needs when it ends as it should (the slowest, the stream bands
/// in the astronomical view, take about ten thousand steps for each of some seven hundred bands), and far
/// fewer than a runaway takes.
constexpr long PollBudget = 20'000'000;
constexpr std::size_t PrimitiveBudget = 20'000'000;

void ExpectBounded(const HostileFlow& flow, const Picture& picture) {
    ViewTransform view;
    const FlowModel m = MakeFlow(flow, view);
    CountingSurface surface(900, 600);
    WatchdogEscapePoll escape(PollBudget);
    PictureContext ctx{m, view, surface, escape};
    const std::string what = std::string(picture.name) + " with " + flow.name;
    EXPECT_NO_THROW(picture.draw(ctx)) << what;
    EXPECT_LT(surface.primitives(), PrimitiveBudget) << what;
    EXPECT_EQ(surface.outOfRange(), 0u) << what;
}

} // namespace

TEST(HostileFlows, NonFiniteFlowsEndEveryPictureWithinBounds) {
    for (const HostileFlow& flow : NonFiniteFlows)
        for (const Picture& picture : Pictures)
            ExpectBounded(flow, picture);
}

TEST(HostileFlows, EndlessSweepFlowsEndEveryPictureWithinBounds) {
    for (const HostileFlow& flow : EndlessSweepFlows)
        for (const Picture& picture : Pictures)
            ExpectBounded(flow, picture);
}

TEST(HostileFlows, NoLineIsDrawnWhereEveryVelocityIsNotFinite) {
    // With these flows no point has a finite velocity: trajectories, particles and squares have no step
    // to take and no vector has a head, so not a single line may appear.
    const char* linePictures[] = {"trajectory", "vectors", "particle", "flow square"};
    for (const HostileFlow& flow : NonFiniteFlows) {
        for (const Picture& picture : Pictures) {
            if (std::find_if(std::begin(linePictures), std::end(linePictures), [&](const char* n) {
                    return std::string(n) == picture.name;
                }) == std::end(linePictures))
                continue;
            ViewTransform view;
            const FlowModel m = MakeFlow(flow, view);
            CountingSurface surface(900, 600);
            WatchdogEscapePoll escape(PollBudget);
            PictureContext ctx{m, view, surface, escape};
            EXPECT_NO_THROW(picture.draw(ctx));
            EXPECT_EQ(surface.lines(), 0u) << picture.name << " with " << flow.name;
        }
    }
}

TEST(HostileFlows, HeldEscapeEndsTheRestOfEveryPictureAtOnce) {
    // Holding Escape ends every trajectory at its first poll; a sweep then costs one poll per start point,
    // and there are no more start points than pixels along the window's edges (plus the rings), so even a
    // spacing of 1e-12 leaves only a few thousand polls.
    const long edgePixels = 2 * 900 + 2 * 600;
    const long ringStarts = 3 * 25;
    for (const HostileFlow& flow : EndlessSweepFlows) {
        for (const Picture& picture : Pictures) {
            ViewTransform view;
            const FlowModel m = MakeFlow(flow, view);
            CountingSurface surface(900, 600);
            WatchdogEscapePoll escape(PollBudget, /*held=*/true);
            PictureContext ctx{m, view, surface, escape};
            EXPECT_NO_THROW(picture.draw(ctx)) << picture.name << " with " << flow.name;
            EXPECT_LE(escape.polls(), edgePixels + 4 + ringStarts) << picture.name << " with " << flow.name;
        }
    }
}
