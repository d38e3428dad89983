// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_flows.h"
#include "model/kernels.h"
#include "model/sample_flows.h"
#include "palette/palette_index.h"
#include "platform/recording_surface.h"
#include "support/scripted_escape_poll.h"
#include "visual/colour_maps.h"
#include "visual/field_batch.h"
#include "visual/field_estimates.h"

using namespace velkora;
using velkora::test::ScriptedEscapePoll;

namespace {

/// A press at poll number pressAt (counted from 1); 0 never presses.
std::set<long> Presses(std::size_t pressAt) {
    return pressAt == 0 ? std::set<long>{} : std::set<long>{static_cast<long>(pressAt)};
}

/// Entry i of this palette is the colour value i, so a cell's brush names its palette index.
ColorPalette IndexPalette() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = static_cast<ColorRef>(i);
    return p;
}

using MapRoutine = PictureResult (*)(PictureContext&, const ColorPalette&, ScaleRangeSink&,
                                     FieldGridBuffers*);

/// A model, a view fitted to a window, and a recording device.
struct MapFixture {
    FlowModel model;
    ViewTransform view;
    RecordingSurface surface;
    ScriptedEscapePoll escape;
    ScaleRangeStore scale;

    explicit MapFixture(int device = 640, int deviceHeight = 480, std::size_t pressAt = 0)
        : surface(device, deviceHeight), escape(Presses(pressAt)) {}

    void Fit(int w = 640, int h = 480) {
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, w, h, b.xmin, b.ymin, b.xmax, b.ymax);
    }
    PictureResult Run(MapRoutine routine) {
        PictureContext ctx{model, view, surface, escape};
        const ScopedPen pen(surface, Pen::Null());
        return routine(ctx, IndexPalette(), scale, nullptr);
    }
    [[nodiscard]] std::vector<SurfaceOp> Cells() const { return surface.opsOf(SurfaceOp::Kind::Rectangle); }
};

std::size_t RangeSampleCount(const FlowModel& m, int horz, int vert) {
    const ColourMapGrid g = ColourMapGridFor(m, horz, vert);
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(m.bounds.xmin, g.rangeDx, m.bounds.xmax, xs);
    SampleAxis(m.bounds.ymin, g.rangeDy, m.bounds.ymax, ys);
    return xs.size() * ys.size();
}

} // namespace

TEST(ColourMapGrid, DeviceOf640x480With3x3BlocksGives128x96CellsOf5x5Pixels) {
    MapFixture f;
    f.model.uniform = {1.0, 0.3};
    f.Fit();
    const ColourMapGrid g = ColourMapGridFor(f.model, 640, 480);
    EXPECT_EQ(g.nx, 128.0);
    EXPECT_EQ(g.ny, 96.0);
    EXPECT_DOUBLE_EQ(g.rangeDx, 10.0 * g.dx); // the range pass steps ten cells at a time
    EXPECT_DOUBLE_EQ(g.rangeDy, 10.0 * g.dy);

    ASSERT_EQ(f.Run(DrawPhiMap), PictureResult::Completed);
    const auto cells = f.Cells();
    ASSERT_EQ(cells.size(), 128u * 96u);
    // Columns from the left, each from the bottom up; every box 2W x 2H, which fills 5 x 5 pixels.
    EXPECT_LT(cells[0].rect.left, cells[96].rect.left);
    EXPECT_GT(cells[0].rect.top, cells[1].rect.top);
    for (const SurfaceOp& c : cells) {
        ASSERT_EQ(c.rect.right - c.rect.left, 6);
        ASSERT_EQ(c.rect.bottom - c.rect.top, 6);
        ASSERT_EQ(c.pen.style, Pen::Style::Null);
    }
}

TEST(ColourMapGrid, NarrowerWindowKeepsTheCellCountAndBlockSizeBelowOneCountsAsOne) {
    MapFixture narrow;
    narrow.model.uniform = {1.0, 0.0};
    narrow.Fit(320, 240);
    ASSERT_EQ(narrow.Run(DrawPsiMap), PictureResult::Completed);
    EXPECT_EQ(narrow.Cells().size(), 128u * 96u);

    FlowModel m;
    m.colorBlockSize = {0, -4};
    const ColourMapGrid g = ColourMapGridFor(m, 64, 48);
    EXPECT_EQ(g.blockWidth, 1);
    EXPECT_EQ(g.blockHeight, 1);
    EXPECT_EQ(g.nx, 64.0);
    EXPECT_EQ(g.ny, 48.0);
}

// PHI of a uniform flow along x is x itself: every cell's index must follow value x 255 / range, with
// negative values wrapped to the top of the palette and the value 0 on entry 0.
TEST(ColourMaps, CellColoursFollowTheIndexRuleOfTheValueItself) {
    MapFixture f;
    f.model.uniform = {1.0, 0.0};
    f.Fit();
    ASSERT_EQ(f.Run(DrawPhiMap), PictureResult::Completed);
    ASSERT_EQ(f.scale.updates, 1);
    const double range = f.scale.range.high - f.scale.range.low;
    EXPECT_EQ(f.scale.range.low, -15.0);

    const ColourMapGrid g = ColourMapGridFor(f.model, 640, 480);
    std::vector<double> xs;
    SampleAxis(-15.0, g.dx, 15.0, xs);
    const auto cells = f.Cells();
    ASSERT_EQ(cells.size() % xs.size(), 0u);
    const std::size_t rows = cells.size() / xs.size();
    bool sawZero = false;
    bool sawWrapped = false;
    for (std::size_t c = 0; c < xs.size(); ++c) {
        const int expected = PaletteIndexFromQuotient(static_cast<long double>(xs[c]) * 255.0L / range);
        ASSERT_EQ(static_cast<int>(cells[c * rows].brush.color), expected) << xs[c];
        if (xs[c] == 0.0) {
            sawZero = true;
            EXPECT_EQ(expected, 0);
        }
        sawWrapped = sawWrapped || expected > 128;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawWrapped);
}

TEST(ColourMaps, StartValuesActAsBounds) {
    { // PHI = 1e6 x, every sample above 1,000,000: the minimum stays 1,000,000
        MapFixture f;
        f.model.bounds = {10.0, 20.0, -5.0, 5.0};
        f.model.uniform = {1e6, 0.0};
        f.Fit();
        ASSERT_EQ(f.Run(DrawPhiMap), PictureResult::Completed);
        EXPECT_EQ(f.scale.range.low, 1e6);
        EXPECT_GT(f.scale.range.high, 1e7);
    }
    { // PSI = 1e7 y, every sample below -10,000,000: the maximum stays -10,000,000
        MapFixture f;
        f.model.bounds = {-5.0, 5.0, -20.0, -10.0};
        f.model.uniform = {1e7, 0.0};
        f.Fit();
        ASSERT_EQ(f.Run(DrawPsiMap), PictureResult::Completed);
        EXPECT_EQ(f.scale.range.high, -1e7);
        EXPECT_LE(f.scale.range.low, -2e8);
    }
    { // PI of a uniform flow alone: squared speed 4 everywhere inside the start bounds 0 .. 100,000
        MapFixture f;
        f.model.uniform = {2.0, 0.7};
        f.Fit();
        ASSERT_EQ(f.Run(DrawPressureMap), PictureResult::Completed);
        EXPECT_EQ(f.scale.range.low, PressureAt(f.model, 0.0, 0.0, KernelSet::Display));
        EXPECT_NEAR(f.scale.range.low, 4.0, 1e-12);
        EXPECT_EQ(f.scale.range.high, f.scale.range.low);
    }
}

TEST(ColourMaps, FlatFieldPaintsEntryZeroEverywhere) {
    MapFixture f;
    f.model.uniform = {1.0, 0.25};
    f.Fit();
    ASSERT_EQ(f.Run(DrawPressureMap), PictureResult::Completed);
    ASSERT_EQ(f.scale.range.low, f.scale.range.high);
    const auto cells = f.Cells();
    ASSERT_FALSE(cells.empty());
    for (const SurfaceOp& c : cells)
        ASSERT_EQ(c.brush.color, 0u);
}

// Where the first poll lies tells the range pass's polls apart from the paint pass's: PHI and PSI poll
// once per range sample, PI never in its range pass.
TEST(ColourMaps, EscapeStopsAtItsPollPaintingNothingAfterAndLeavingTheScale) {
    struct Case {
        const char* name;
        MapRoutine routine;
        bool pollsInRangePass;
    } cases[] = {{"phi", DrawPhiMap, true}, {"psi", DrawPsiMap, true}, {"pressure", DrawPressureMap, false}};
    FlowModel m;
    (void)AppendSingularity(m.table, Source, 1.0, 0.5, 2.0);
    m.uniform = {1.0, 0.0};
    const std::size_t rangeSamples = RangeSampleCount(m, 640, 480);
    ASSERT_GT(rangeSamples, 100u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t rangePolls = c.pollsInRangePass ? rangeSamples : 0;
        struct Stop {
            std::size_t pressAt;
            std::size_t cellsDrawn;
        };
        std::vector<Stop> stops = {{1, 0}, {rangePolls + 1, 0}, {rangePolls + 7, 6}};
        if (c.pollsInRangePass) stops.push_back({rangePolls, 0});
        for (const Stop& s : stops) {
            MapFixture f(640, 480, s.pressAt);
            f.model.table = m.table;
            f.model.uniform = m.uniform;
            f.scale.range = {-1.0, 1.0};
            f.Fit();
            EXPECT_EQ(f.Run(c.routine), PictureResult::StoppedByEscape) << s.pressAt;
            EXPECT_EQ(f.Cells().size(), s.cellsDrawn) << s.pressAt;
            EXPECT_EQ(static_cast<std::size_t>(f.escape.polls()), s.pressAt) << "no poll after the stop";
            EXPECT_EQ(f.scale.updates, 0);
            EXPECT_EQ(f.scale.range, (ScaleRange{-1.0, 1.0}));
            EXPECT_EQ(f.surface.brush(), Brush::Solid(0xFFFFFF)) << "the caller's brush is back";
        }
        MapFixture full(640, 480, 0);
        full.model.table = m.table;
        full.model.uniform = m.uniform;
        full.Fit();
        EXPECT_EQ(full.Run(c.routine), PictureResult::Completed);
        EXPECT_EQ(static_cast<std::size_t>(full.escape.polls()), rangePolls + full.Cells().size())
            << "one poll per sample";
    }
}

// The squared speed next to a singularity is unbounded; the range must come from the samples that lie
// further than 0.2 R0 from every singularity, while the paint pass still paints the near ones.
TEST(ColourMaps, PressureRangeLeavesOutSamplesNearASingularity) {
    MapFixture f;
    f.model.uniform = {1.0, 0.0};
    const ColourMapGrid g = ColourMapGridFor(f.model, 640, 480);
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(-15.0, g.rangeDx, 15.0, xs);
    SampleAxis(-10.0, g.rangeDy, 10.0, ys);
    const double sx = xs[xs.size() / 2] + 0.01;
    const double sy = ys[ys.size() / 2];
    (void)AppendSingularity(f.model.table, Source, sx, sy, 5.0);
    f.Fit();
    ASSERT_EQ(f.Run(DrawPressureMap), PictureResult::Completed);

    const double limit = 0.2 * f.model.cutoffRadius();
    double max = 0.0;
    double min = 100000.0;
    int excluded = 0;
    for (double x : xs) {
        for (double y : ys) {
            if (std::hypot(x - sx, y - sy) <= limit) {
                ++excluded;
                continue;
            }
            const double v = PressureAt(f.model, x, y, KernelSet::Display);
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    EXPECT_EQ(excluded, 1);
    EXPECT_EQ(f.scale.range.high, max);
    EXPECT_EQ(f.scale.range.low, min);
    EXPECT_LT(max, PressureAt(f.model, sx - 0.01, sy, KernelSet::Display));
}

TEST(ColourMaps, NonFiniteFieldCompletesWithoutSpoilingTheRange) {
    for (double intensity :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        for (MapRoutine routine : {DrawPhiMap, DrawPsiMap, DrawPressureMap}) {
            MapFixture f;
            f.model.uniform = {1.0, 0.0};
            (void)AppendSingularity(f.model.table, Source, 0.0, 0.0, intensity);
            f.Fit();
            EXPECT_EQ(f.Run(routine), PictureResult::Completed);
            EXPECT_EQ(f.Cells().size(), 128u * 96u);
            EXPECT_TRUE(std::isfinite(f.scale.range.low));
            EXPECT_TRUE(std::isfinite(f.scale.range.high));
        }
    }
}

namespace {

/// The map's rules for the range, taken from the scalar kernels: start values that act as bounds, values
/// that are not finite left out, and for PI the samples within 0.2 R0 of a singularity.
ScaleRange ScalarRange(const FlowModel& m, ScalarField field) {
    const ColourMapGrid g = ColourMapGridFor(m, 640, 480);
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(m.bounds.xmin, g.rangeDx, m.bounds.xmax, xs);
    SampleAxis(m.bounds.ymin, g.rangeDy, m.bounds.ymax, ys);
    const bool pressure = field == ScalarField::SquaredSpeed;
    double max = field == ScalarField::Potential ? -1e6 : pressure ? 0.0 : -1e7;
    double min = field == ScalarField::Potential ? 1e6 : pressure ? 1e5 : 1e7;
    for (double x : xs)
        for (double y : ys) {
            bool near = false;
            for (const Singularity& s : m.table) {
                const double dx = x - s.x;
                const double dy = y - s.y;
                near = near || std::sqrt(dx * dx + dy * dy) <= 0.2 * m.cutoffRadius();
            }
            if (pressure && near) continue;
            const double v = ScalarFieldAt(m, field, x, y);
            if (!std::isfinite(v)) continue;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    return {min, max};
}

} // namespace

// The maps evaluate their grids in vector loops (vector maths, angle-free dipole forms); what they paint
// must be what the scalar kernels give: the same range, and in every cell the palette entry of the scalar
// value. Flows with singularities on sample points put columns on their vertical axes and rows on their
// horizontal ones; a grid starting at y = -0 puts a row on the negative side of the branch cut.
TEST(ColourMaps, EveryCellTakesThePaletteEntryOfTheScalarKernels) {
    struct Flow {
        const char* name;
        FlowModel model;
    };
    std::vector<Flow> flows;
    {
        FlowModel m;
        m.uniform = {1.0, 0.3};
        std::uint32_t state = 2024u;
        auto next = [&] {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / static_cast<double>(1u << 24);
        };
        for (int i = 0; i < 60; ++i) {
            const double x = -14.0 + 28.0 * next();
            const double y = -9.0 + 18.0 * next();
            const double k = (i % 2 == 0 ? 1.0 : -1.0) * (0.5 + 4.0 * next());
            (void)AppendSingularity(m.table, static_cast<std::int16_t>(Source + i % 3), x, y, k);
        }
        flows.push_back({"scattered", m});
    }
    {
        // Every kind on sample points of the paint grid: exact zeros of dx down a column and of dy along
        // a row, on both sides of each centre.
        FlowModel m;
        m.uniform = {0.8, 0.0};
        const ColourMapGrid g = ColourMapGridFor(m, 640, 480);
        std::vector<double> xs;
        std::vector<double> ys;
        SampleAxis(m.bounds.xmin, g.dx, m.bounds.xmax, xs);
        SampleAxis(m.bounds.ymin, g.dy, m.bounds.ymax, ys);
        for (int i = 0; i < 12; ++i) {
            const double x = xs[(7 + 29 * i) % xs.size()];
            const double y = ys[(5 + 17 * i) % ys.size()];
            (void)AppendSingularity(m.table, static_cast<std::int16_t>(Source + i % 3), x, y, 1.0 + i % 4);
        }
        flows.push_back({"on sample points", m});
    }
    {
        // Centres on y = +0 and a grid whose first row is y = -0: that row's offsets are -0, the cut.
        FlowModel m;
        m.bounds = {-15.0, 15.0, -0.0, 20.0};
        m.uniform = {1.0, 0.0};
        (void)AppendSingularity(m.table, Source, 3.0, 0.0, 2.0);
        (void)AppendSingularity(m.table, Vortex, -4.0, 0.0, 3.0);
        (void)AppendSingularity(m.table, Dipole, 9.0, 0.0, 4.0);
        (void)AppendSingularity(m.table, Dipole, -9.0, 0.0, -2.5);
        flows.push_back({"branch cut", m});
    }
    struct Map {
        const char* name;
        MapRoutine routine;
        ScalarField field;
    } maps[] = {{"phi", DrawPhiMap, ScalarField::Potential},
                {"psi", DrawPsiMap, ScalarField::StreamFunction},
                {"pressure", DrawPressureMap, ScalarField::SquaredSpeed}};
    int borderline = 0;
    for (const Flow& flow : flows) {
        for (const Map& map : maps) {
            SCOPED_TRACE(std::string(flow.name) + " " + map.name);
            MapFixture f;
            f.model = flow.model;
            f.Fit();
            ASSERT_EQ(f.Run(map.routine), PictureResult::Completed);
            const ScaleRange expected = ScalarRange(f.model, map.field);
            EXPECT_NEAR(f.scale.range.low, expected.low, 1e-12 * (1.0 + std::fabs(expected.low)));
            EXPECT_NEAR(f.scale.range.high, expected.high, 1e-12 * (1.0 + std::fabs(expected.high)));
            const double min = f.scale.range.low;
            const double range = f.scale.range.high - min;
            ASSERT_GT(range, 0.0);

            const ColourMapGrid g = ColourMapGridFor(f.model, 640, 480);
            std::vector<double> xs;
            std::vector<double> ys;
            SampleAxis(f.model.bounds.xmin, g.dx, f.model.bounds.xmax, xs);
            SampleAxis(f.model.bounds.ymin, g.dy, f.model.bounds.ymax, ys);
            const auto cells = f.Cells();
            ASSERT_EQ(cells.size(), xs.size() * ys.size());
            for (std::size_t c = 0; c < xs.size(); ++c) {
                for (std::size_t r = 0; r < ys.size(); ++r) {
                    const double value = ScalarFieldAt(f.model, map.field, xs[c], ys[r]);
                    const long double offset = map.field == ScalarField::SquaredSpeed
                                                   ? static_cast<long double>(value) - min
                                                   : value;
                    const long double q = offset * 255.0L / range;
                    const int painted = static_cast<int>(cells[c * ys.size() + r].brush.color);
                    if (painted == PaletteIndexFromQuotient(q)) continue;
                    // Only a quotient a hair from a whole number may fall either way.
                    if (std::fabs(q - std::round(q)) <= 1e-9L * (1.0L + std::fabs(q))) {
                        ++borderline;
                        continue;
                    }
                    ADD_FAILURE() << "cell (" << xs[c] << ", " << ys[r] << "): entry " << painted
                                  << ", the scalar value " << value << " gives "
                                  << PaletteIndexFromQuotient(q);
                    return;
                }
            }
        }
    }
    RecordProperty("borderline_cells", borderline);
}

namespace {

const char* FieldName(ScalarField field) {
    return field == ScalarField::Potential        ? ", PHI"
           : field == ScalarField::StreamFunction ? ", PSI"
                                                  : ", PI";
}

/// The sample flows and the benchmark flows, by name.
std::vector<std::pair<std::string, FlowModel>> SamplesAndBenchmarkFlows() {
    std::vector<std::pair<std::string, FlowModel>> flows;
    for (const SampleFlow& sample : SampleFlows())
        flows.emplace_back(sample.fileName, sample.model);
    for (const int count : {3, 20, 160})
        flows.emplace_back("mixed flow of " + std::to_string(count), bench::MixedFlow(count));
    return flows;
}

struct EvaluatedMap {
    std::vector<SurfaceOp> cells;
    ScaleRange range;
    PictureResult result;
};

EvaluatedMap DrawEvaluated(const FlowModel& model, PixelPoint device, ScalarField field, MapEvaluation how,
                           std::size_t pressAt = 0) {
    MapFixture f(device.x, device.y, pressAt);
    f.model = model;
    f.Fit(device.x, device.y);
    PictureContext ctx{f.model, f.view, f.surface, f.escape};
    const ScopedPen pen(f.surface, Pen::Null());
    const PictureResult result = DrawColourMap(ctx, IndexPalette(), f.scale, field, how);
    return {f.Cells(), f.scale.range, result};
}

} // namespace

// Estimating first is a shortcut, not another picture: every cell, the scale and a stop after Escape are
// those of the exact kernels, on the sample flows and the benchmark flows, on two devices, and on flows
// beyond single precision (a huge intensity, a record far away), which go the exact way.
TEST(ColourMaps, EstimatingFirstPaintsWhatTheExactKernelsPaint) {
    auto flows = SamplesAndBenchmarkFlows();
    FlowModel huge = bench::MixedFlow(3);
    (void)AppendSingularity(huge.table, Source, 2.0, 1.0, 1e300);
    flows.emplace_back("a huge intensity", huge);
    FlowModel far = bench::MixedFlow(3);
    (void)AppendSingularity(far.table, Dipole, 1e31, -3.0, 2.0);
    flows.emplace_back("a record far away", far);
    for (const PixelPoint device : {PixelPoint{900, 600}, PixelPoint{1920, 1080}})
        for (const auto& [name, model] : flows)
            for (const ScalarField field :
                 {ScalarField::Potential, ScalarField::StreamFunction, ScalarField::SquaredSpeed})
                for (const std::size_t pressAt : {std::size_t{0}, std::size_t{5000}}) {
                    const std::string where = name + " on " + std::to_string(device.x) + FieldName(field) +
                                              (pressAt != 0 ? ", Escape" : "");
                    const EvaluatedMap exact =
                        DrawEvaluated(model, device, field, MapEvaluation::Exact, pressAt);
                    const EvaluatedMap first =
                        DrawEvaluated(model, device, field, MapEvaluation::EstimateFirst, pressAt);
                    ASSERT_EQ(first.result, exact.result) << where;
                    ASSERT_EQ(first.range.low, exact.range.low) << where;
                    ASSERT_EQ(first.range.high, exact.range.high) << where;
                    ASSERT_EQ(first.cells.size(), exact.cells.size()) << where;
                    for (std::size_t i = 0; i < exact.cells.size(); ++i) {
                        ASSERT_EQ(first.cells[i].rect, exact.cells[i].rect) << where << ", cell " << i;
                        ASSERT_EQ(first.cells[i].brush, exact.cells[i].brush) << where << ", cell " << i;
                    }
                }
}

// Every estimate lies within its bound of the exact value, or has none; and the bounds are tight enough
// that the benchmark flows' cells are nearly all coloured from their estimates, so the shortcut is taken.
TEST(ColourMaps, EstimatesLieWithinTheirBoundAndDecideNearlyEveryCell) {
    for (const auto& [name, model] : SamplesAndBenchmarkFlows())
        for (const ScalarField field :
             {ScalarField::Potential, ScalarField::StreamFunction, ScalarField::SquaredSpeed}) {
            const std::string where = name + FieldName(field);
            const ColourMapGrid g = ColourMapGridFor(model, 1920, 1080);
            std::vector<double> xs;
            std::vector<double> ys;
            SampleAxis(model.bounds.xmin, g.dx, model.bounds.xmax, xs);
            SampleAxis(model.bounds.ymin, g.dy, model.bounds.ymax, ys);
            const bool speed = field == ScalarField::SquaredSpeed;
            if (!speed) {
                ASSERT_TRUE(std::isfinite(EstimateBound(model, field, model.bounds))) << where;
            }
            std::vector<double> estimate(ys.size());
            std::vector<double> bounds(ys.size());
            std::vector<double> exact(ys.size());
            ColumnScratch scratch;
            FieldEstimates estimates(model, field, ys, model.bounds);
            auto estimateColumn = [&](double x) { estimates.column(x, estimate, bounds); };
            std::size_t unknown = 0;
            for (const double x : xs) {
                estimateColumn(x);
                EvaluateColumnBatched(model, field, x, ys, exact, scratch);
                for (std::size_t r = 0; r < ys.size(); ++r) {
                    if (std::isnan(estimate[r]) || !std::isfinite(bounds[r])) {
                        ++unknown;
                        continue;
                    }
                    ASSERT_LE(std::fabs(estimate[r] - exact[r]), bounds[r])
                        << where << " at (" << x << ", " << ys[r] << "): " << estimate[r] << " against "
                        << exact[r];
                }
            }
            EXPECT_LT(unknown, xs.size() * ys.size() / 100) << where;
            if (name.rfind("mixed flow", 0) != 0) continue;
            // The benchmark flows' scale, as the map finds it, and the cells left in doubt.
            const EvaluatedMap map = DrawEvaluated(model, {1920, 1080}, field, MapEvaluation::Exact);
            const PaletteIndexScale entries(speed ? map.range.low : 0.0, map.range.high - map.range.low);
            std::size_t doubtful = 0;
            for (const double x : xs) {
                estimateColumn(x);
                for (std::size_t r = 0; r < ys.size(); ++r)
                    doubtful += entries.certainIndexOf(estimate[r], bounds[r]) < 0 ? 1 : 0;
            }
            EXPECT_LT(doubtful, xs.size() * ys.size() / 50) << where;
        }
}
