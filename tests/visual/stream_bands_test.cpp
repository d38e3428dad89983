// SPDX-License-Identifier: MIT
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_flows.h"
#include "model/kernels.h"
#include "model/sample_flows.h"
#include "platform/recording_surface.h"
#include "support/scripted_escape_poll.h"
#include "visual/stream_bands.h"

using namespace velkora;
using velkora::test::ScriptedEscapePoll;

namespace {

/// A press at poll number pressAt (counted from 1); 0 never presses.
std::set<long> Presses(std::size_t pressAt) {
    return pressAt == 0 ? std::set<long>{} : std::set<long>{static_cast<long>(pressAt)};
}

// Collects the seeds in the order they are generated. The visitor returns true for each one, so it
// never asks for an early end.
std::vector<StreamBandSeed> Seeds(const FlowModel& m) {
    std::vector<StreamBandSeed> seeds;
    ForEachStreamBandSeed(m, [&](const StreamBandSeed& s) {
        seeds.push_back(s);
        return true;
    });
    return seeds;
}

// Groups the seeds by family and keeps their generation order within each group. A family without
// seeds gets no key here. Callers that look one up with operator[] insert an empty vector, so a
// size check on the map has to come before such lookups.
std::map<StreamBandFamily, std::vector<StreamBandSeed>> ByFamily(const FlowModel& m) {
    std::map<StreamBandFamily, std::vector<StreamBandSeed>> families;
    for (const StreamBandSeed& s : Seeds(m))
        families[s.family].push_back(s);
    return families;
}

// Each entry equals its own index, so a brush colour recorded on the surface can be read back as
// the palette index that was chosen.
ColorPalette IndexPalette() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = static_cast<ColorRef>(i);
    return p;
}

// A model, its view, a 640 x 480 recording surface and a scripted Escape key for drawing one band
// or the whole picture. Set up the model first, then call Fit, then draw. Calls and polls add up
// over successive draws on the same fixture, which lets a test compare many single traces with one
// whole picture.
struct BandFixture {
    FlowModel model;
    ViewTransform view;
    RecordingSurface surface{640, 480};
    ScriptedEscapePoll escape;

    explicit BandFixture(std::size_t pressAt = 0) : escape(Presses(pressAt)) {}
    void Fit() {
        // A copy, so the four limits passed below keep the values from before the call, whatever
        // FitView does with model.bounds.
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, 640, 480, b.xmin, b.ymin, b.xmax, b.ymax);
    }
    // Traces one band between the two end points. The value e picks the colour, and f is the
    // length that the step and the width limits scale with. The null pen leaves the polygons
    // without an outline and is deselected again when the scope ends.
    PictureResult Trace(double x1, double y1, double x2, double y2, double e, double f) {
        PictureContext ctx{model, view, surface, escape};
        const ScopedPen pen(surface, Pen::Null());
        return TraceStreamBand(ctx, IndexPalette(), x1, y1, x2, y2, e, f);
    }
    PictureResult DrawAll() {
        PictureContext ctx{model, view, surface, escape};
        const ScopedPen pen(surface, Pen::Null());
        return DrawStreamBands(ctx, IndexPalette());
    }
    [[nodiscard]] std::size_t Polygons() const { return surface.count(SurfaceOp::Kind::Polygon); }
};

} // namespace

TEST(StreamBandSeeds, StartViewEdgeFamiliesInOrder) {
    FlowModel m;
    const std::vector<StreamBandSeed> all = Seeds(m);
    auto families = ByFamily(m);

    const auto& left = families[StreamBandFamily::LeftToRight];
    // From 10 down to -10.119 there are 169 gaps, about 0.119 each on average, while a seed is 1/7
    // = 0.143 long. Neighbouring bands therefore overlap slightly at their start.
    ASSERT_EQ(left.size(), 170u);
    EXPECT_EQ(left.front().y1, 10.0);
    EXPECT_NEAR(left.back().y1, -10.119, 1e-3);
    EXPECT_NEAR(left.front().y2 - left.front().y1, 1.0 / 7.0, 1e-15);
    EXPECT_EQ(left.front().f, 0.25);

    const auto& bottom = families[StreamBandFamily::BottomToTop];
    ASSERT_EQ(bottom.size(), 173u);
    // The family starts at 1.05 Xmin = -15.75, outside the enlarged view, whose left limit is
    // 1.005 Xmin = -15.075. The first segment ends at -15.75 + 0.214 = -15.536, still outside.
    EXPECT_EQ(bottom.front().x1, -15.75);
    EXPECT_NEAR(bottom.front().x2 - bottom.front().x1, 3.0 / 14.0, 1e-15);
    // The first three seed segments lie wholly left of the enlarged view, the fourth reaches into it.
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(bottom[i].x2, -15.075) << i;
    EXPECT_GT(bottom[3].x2, -15.075);
    // The colour value of a seed on the bottom edge follows x instead of y: 0.65 x -15.75 =
    // -10.2375.
    EXPECT_DOUBLE_EQ(bottom.front().e, 0.65 * -15.75);

    EXPECT_FALSE(families[StreamBandFamily::RightToLeft].empty());
    EXPECT_FALSE(families[StreamBandFamily::TopToBottom].empty());
    EXPECT_TRUE(families[StreamBandFamily::AroundSingularity].empty());
    // Checked on the flat list, because the map sorts by family and would hide a wrong order.
    for (std::size_t i = 1; i < all.size(); ++i)
        ASSERT_LE(static_cast<int>(all[i - 1].family), static_cast<int>(all[i].family))
            << "families in order";

    // A positive Xmin leaves the bottom family empty: 1.05 Xmin lies below 1.06 Xmin.
    FlowModel shifted;
    shifted.bounds = {1.0, 10.0, -5.0, 5.0};
    EXPECT_TRUE(ByFamily(shifted)[StreamBandFamily::BottomToTop].empty());

    // Flags switch families off.
    FlowModel off;
    // One flag per family. With just the second set, the right-to-left family must be the sole
    // key; the size check holds because nothing has looked up another family in this map.
    off.drawOptions = {0, 1, 0, 0, 0};
    auto only = ByFamily(off);
    EXPECT_EQ(only.size(), 1u);
    EXPECT_EQ(only.begin()->first, StreamBandFamily::RightToLeft);
}

// A record that qualifies contributes 37 seeds, so two sources give 74. Sinks contribute none, and
// a vortex needs company: either a uniform flow or another record.
TEST(StreamBandSeeds, SpiralSeedsByKindAndCompany) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int16_t, double>> records;
        double speed;
        std::size_t seeds;
    } cases[] = {
        {"lone vortex in still fluid", {{Vortex, 1.0}}, 0.0, 0},
        {"lone vortex in a uniform flow", {{Vortex, 1.0}}, 1.0, 37},
        {"vortex beside a sink (the sink gets none)", {{Vortex, 1.0}, {Source, -1.0}}, 0.0, 37},
        {"source", {{Source, 1.0}}, 0.0, 37},
        {"sink", {{Source, -1.0}}, 1.0, 0},
        {"dipole", {{Dipole, 1.0}}, 0.0, 37},
        {"two sources", {{Source, 1.0}, {Source, 2.0}}, 0.0, 74},
    };
    for (const Case& c : cases) {
        FlowModel m;
        m.uniform.speed = c.speed;
        // Advanced by 2 before each use, so the records stand at x = -1, 1, ... and never
        // coincide.
        double x = -3.0;
        for (const auto& [kind, intensity] : c.records)
            (void)AppendSingularity(m.table, kind, x += 2.0, 1.0, intensity);
        EXPECT_EQ(ByFamily(m)[StreamBandFamily::AroundSingularity].size(), c.seeds) << c.name;
    }
}

TEST(StreamBandSeeds, SpiralLiesOutsideTheEndDistanceOfItsBand) {
    FlowModel m;
    (void)AppendSingularity(m.table, Source, 2.0, -1.0, 1.0);
    const auto spiral = ByFamily(m)[StreamBandFamily::AroundSingularity];
    ASSERT_EQ(spiral.size(), 37u);
    // The seeds lie at radii from 1.5 x 0.25 = 0.375 to 3 x 0.25 = 0.75. Their own f is reduced to
    // 0.75 x 0.25 = 0.1875, which puts the end distance at 1.75 x 0.1875 = 0.328, inside the
    // spiral. With the full f it would be 0.4375, and the innermost bands would end before their
    // first step.
    const double f0 = 0.25;
    for (const StreamBandSeed& s : spiral) {
        const double r = std::hypot(s.x1 - 2.0, s.y1 + 1.0);
        EXPECT_GE(r, 1.5 * f0 - 1e-12);
        EXPECT_LE(r, 3.0 * f0 + 1e-12);
        EXPECT_GT(r, 1.75 * s.f);
        EXPECT_EQ(s.f, 0.75 * f0);
    }
    EXPECT_DOUBLE_EQ(spiral.front().e, 10.0 / 4.0);
}

TEST(StreamBands, ColourRunsThroughThePaletteFromYminToYmax) {
    // The default bounds run from -10 to 10 in y. The index is (e + 10) x 255 / 20 with the
    // fraction dropped, so e = 0 gives 127.5 and hence 127.
    const ViewBounds v;
    EXPECT_EQ(StreamBandColourIndex(v, -10.0), 0);
    EXPECT_EQ(StreamBandColourIndex(v, 10.0), 255);
    EXPECT_EQ(StreamBandColourIndex(v, 0.0), 127);
    EXPECT_EQ(StreamBandColourIndex(v, 12.0), 25); // 280.5 -> 280 - 255: beyond the top wraps
}

TEST(StreamBands, QuadIsDrawableComparesOnlyTheFirstThreeCorners) {
    const PixelPoint a{1, 1};
    const PixelPoint b{5, 1};
    const PixelPoint c{5, 4};
    const PixelPoint d{1, 4};
    struct Case {
        // A closed outline: four corners and then the first one again. Two corners count as equal
        // when both coordinates agree, so sharing x alone does not reject a quadrilateral, and a
        // list too short to be one is rejected.
        std::vector<PixelPoint> corners;
        bool drawable;
    } cases[] = {
        {{a, b, c, d, a}, true},
        {{a, a, c, d, a}, false},
        {{a, b, a, d, a}, false},
        {{a, b, b, d, a}, false},
        {{a, b, c, a, a}, true}, // the fourth corner is not compared
        {{PixelPoint{1, 2}, PixelPoint{1, 3}, PixelPoint{2, 2}, d, PixelPoint{1, 2}}, true}, // equal x only
        {{a, b}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuadIsDrawable(c.corners), c.drawable);
}

TEST(StreamBands, UniformFlowBandCrossesTheViewOneStepPerQuad) {
    BandFixture f;
    f.model.uniform = {1.0, 0.0};
    f.Fit();
    // After 120 steps both ends are at -15 + 120 x 0.25 = 15, still inside 15.075. Step 121 takes
    // them to 15.25 and is drawn before the band ends.
    EXPECT_EQ(f.Trace(-15.0, 1.0, -15.0, 1.0 + 1.0 / 7.0, 1.0, 0.25), PictureResult::Completed);
    // Steps of exactly f = 0.25 from -15 until both ends pass 15 x 1.005 = 15.075: 121 steps.
    EXPECT_EQ(f.Polygons(), 121u);
    // Escape is polled once per step, so the poll count doubles as a step count here and in the
    // tests below.
    EXPECT_EQ(static_cast<std::size_t>(f.escape.polls()), 121u);
    const auto quads = f.surface.opsOf(SurfaceOp::Kind::Polygon);
    EXPECT_EQ(quads.front().points.size(), 5u);
    EXPECT_EQ(quads.front().points.front(), quads.front().points.back());
    EXPECT_EQ(quads.front().brush.color, static_cast<ColorRef>(140)); // (1 + 10) 255 / 20 = 140.25
    // The band's brush must be deselected again, leaving the surface with its white one.
    EXPECT_EQ(f.surface.brush(), Brush::Solid(0xFFFFFF));
}

TEST(StreamBands, DivergingBandSplitsIntoFourStrips) {
    BandFixture f;
    (void)AppendSingularity(f.model.table, Source, 0.0, 0.0, 10.0);
    f.Fit();
    // The ends move away along rays from the source, so the width grows with the radius: 0.2 at
    // radius 1, and the splitting width 2.5 x 0.25 = 0.625 a little beyond radius 3.
    EXPECT_EQ(f.Trace(1.0, 0.0, 1.0, 0.2, 0.0, 0.25), PictureResult::Completed);
    const std::size_t steps = static_cast<std::size_t>(f.escape.polls());
    // Until the band is 2.5 f wide it fills one quadrilateral per step, afterwards four.
    ASSERT_GT(f.Polygons(), steps);
    // A split step draws four strips instead of one, three more than the step count accounts for.
    // The assertion above keeps this unsigned subtraction from wrapping, and the equality below
    // shows that the division left no remainder.
    const std::size_t splitSteps = (f.Polygons() - steps) / 3;
    EXPECT_EQ(f.Polygons(), steps + 3 * splitSteps);
    EXPECT_GT(splitSteps, 10u);
}

TEST(StreamBands, BandEndsWithoutDrawing) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
    };
    // Rankine body: a source of strength 2 pi in U = 1 has its front stagnation point at (-1, 0).
    BandFixture f;
    f.model.uniform = {1.0, 0.0};
    (void)AppendSingularity(f.model.table, Source, 0.0, 0.0, TwoPi);
    f.Fit();
    // One bad end is enough. In the second case the first end is 0.4 from the source, within 1.75
    // x 0.25 = 0.4375, although the other end is more than 1 away. In the third, x = -16 lies left
    // of -15.075, so no step is taken.
    const Case cases[] = {
        {"an end at a stagnation point", -1.0, 0.0, -1.0, 0.3},
        {"an end within 1.75 f of a singularity", 0.4, 0.0, 0.4, 1.0},
        {"both ends outside the enlarged view", -16.0, 0.0, -16.0, 0.2},
    };
    for (const Case& c : cases) {
        // The fixture is shared by the cases, so earlier calls are dropped before the polygons are
        // counted. A band that ends by itself still reports Completed, since that result tells
        // apart Escape and not the reason a band ended.
        f.surface.clearOps();
        EXPECT_EQ(f.Trace(c.x1, c.y1, c.x2, c.y2, 0.0, 0.25), PictureResult::Completed) << c.name;
        EXPECT_EQ(f.Polygons(), 0u) << c.name;
    }
}

TEST(StreamBands, EscapeStopsTheWholePicture) {
    for (std::size_t pressAt : {1u, 50u, 5000u}) {
        BandFixture f(pressAt);
        f.model.uniform = {1.0, 0.3};
        (void)AppendSingularity(f.model.table, Vortex, 2.0, 1.0, 3.0);
        f.Fit();
        EXPECT_EQ(f.DrawAll(), PictureResult::StoppedByEscape);
        EXPECT_EQ(static_cast<std::size_t>(f.escape.polls()), pressAt) << "nothing traced after the stop";
        // The poll comes before the step's drawing, so the step that sees the press adds nothing:
        // a press at poll 1 allows no polygon, one at poll 50 at most 49 x 4 = 196.
        EXPECT_LE(f.Polygons(), (pressAt - 1) * 4) << "at most four strips per completed step";
    }
    // A stop during the spiral family: only the around-singularity seeds are traced.
    BandFixture spiral(3);
    spiral.model.uniform = {1.0, 0.0};
    // The last flag alone leaves the spiral around the source as the first and only family, so the
    // third poll is sure to fall in it.
    spiral.model.drawOptions = {0, 0, 0, 0, 1};
    (void)AppendSingularity(spiral.model.table, Source, 0.0, 0.0, 1.0);
    spiral.Fit();
    EXPECT_EQ(spiral.DrawAll(), PictureResult::StoppedByEscape);
    EXPECT_EQ(static_cast<std::size_t>(spiral.escape.polls()), 3u);
}

TEST(StreamBands, WholePictureCompletes) {
    BandFixture f;
    f.model.uniform = {1.0, 0.0};
    (void)AppendSingularity(f.model.table, Source, -3.0, 0.0, 6.0);
    (void)AppendSingularity(f.model.table, Source, 3.0, 0.0, -6.0);
    f.Fit();
    EXPECT_EQ(f.DrawAll(), PictureResult::Completed);
    EXPECT_GT(f.Polygons(), 1000u);
}

// The picture traces bands ahead on other threads; what reaches the surface must be exactly what
// tracing the seeds one after the other draws.
TEST(StreamBands, PictureDrawsWhatTracingTheSeedsInOrderDraws) {
    FlowModel m;
    m.uniform = {1.0, 0.3};
    (void)AppendSingularity(m.table, Source, -4.0, 1.0, 5.0);
    (void)AppendSingularity(m.table, Vortex, 3.0, -2.0, 6.0);
    (void)AppendSingularity(m.table, Dipole, 6.0, 4.0, 8.0);
    (void)AppendSingularity(m.table, Source, 1.0, -6.0, -3.0);

    BandFixture whole;
    whole.model = m;
    whole.Fit();
    ASSERT_EQ(whole.DrawAll(), PictureResult::Completed);

    BandFixture oneByOne;
    oneByOne.model = m;
    oneByOne.Fit();
    // All seeds go through one fixture, so its calls and polls accumulate in seed order into a
    // picture comparable with the whole one.
    for (const StreamBandSeed& s : Seeds(m))
        ASSERT_EQ(oneByOne.Trace(s.x1, s.y1, s.x2, s.y2, s.e, s.f), PictureResult::Completed);

    // Each Trace call selects its own null pen; the brushes and polygons must match one for one.
    auto drawn = [](const RecordingSurface& surface) {
        std::vector<SurfaceOp> ops;
        for (const SurfaceOp& op : surface.ops())
            if (op.kind == SurfaceOp::Kind::Polygon || op.kind == SurfaceOp::Kind::SelectBrush)
                ops.push_back(op);
        return ops;
    };
    const auto a = drawn(whole.surface);
    const auto b = drawn(oneByOne.surface);
    ASSERT_EQ(a.size(), b.size());
    // Keeps the comparison from passing on two nearly empty pictures.
    ASSERT_GT(whole.Polygons(), 1000u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].kind, b[i].kind) << i;
        ASSERT_EQ(a[i].points, b[i].points) << i;
        ASSERT_EQ(a[i].brush, b[i].brush) << i;
    }
    // Equal counts show that work done ahead adds no polls of its own: a press at a given poll
    // falls on the same step either way.
    EXPECT_EQ(whole.escape.polls(), oneByOne.escape.polls());
}

namespace {

struct PlainPoint {
    double x = 0.0;
    double y = 0.0;
};

// Each limit is multiplied by 1.005, which moves it outward when Xmin and Ymin are negative and
// Xmax and Ymax positive: -15 becomes -15.075. A positive Xmin moves inward instead. Points on a
// limit and NaN coordinates count as outside.
bool InsideEnlarged(const ViewBounds& v, PlainPoint p) {
    return v.xmin * 1.005 < p.x && p.x < v.xmax * 1.005 && v.ymin * 1.005 < p.y && p.y < v.ymax * 1.005;
}

/// True when some record lies within d of p (inclusive or strictly), by the square root of each distance.
bool NearARecord(const FlowModel& m, PlainPoint p, double d, bool inclusive) {
    // An empty table, or a distance that is NaN, gives false.
    for (const Singularity& s : m.table) {
        const double r = std::sqrt((p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y));
        if (inclusive ? r <= d : r < d) return true;
    }
    return false;
}

/// One band written out plainly: the display kernels summed record by record at every point, one point at a
/// time, each step's drawable quadrilaterals drawn as polygons in the band's colour. The dipoles take the
/// angle-free form, which calls no maths function: the picture's vector loops must then give the same sums
/// to the bit, and the same polygons.
void PlainBand(const FlowModel& m, const ViewTransform& t, RecordingSurface& surface, ColorRef colour,
               const StreamBandSeed& seed) {
    const ViewBounds& view = m.bounds;
    const double f = seed.f;
    // The distance covered per step. With dt = 0.2 it equals f; half that dt halves it.
    const double l = m.plot.dt * f / 0.2;
    const double nearEnd = 1.75 * f;
    // The records are added in table order and the uniform flow last. Floating-point sums depend
    // on that order, so changing it could move a corner to another pixel.
    auto velocity = [&](PlainPoint p) {
        double u = 0.0;
        double v = 0.0;
        for (const Singularity& s : m.table) {
            const Velocity k =
                s.kind == Dipole
                    ? DisplayKernels::DipoleVelocityAngleFree(p.x - s.x, p.y - s.y, -s.intensity / TwoPi)
                    : KernelVelocity(KernelSet::Display, s, p.x, p.y);
            u += k.u;
            v += k.v;
        }
        const Velocity w = UniformVelocity(m.uniform);
        return Velocity{u + w.u, v + w.v};
    };
    // Moves the point by the length l along v, whatever the speed: v = (3, 4) and l = 0.25 give
    // 0.25 / 5 = 0.05 and a move of (0.15, 0.2). A zero speed would divide by zero, so callers
    // test the squared speed first.
    auto advance = [&](PlainPoint& p, Velocity v) {
        const double speed = std::sqrt(v.u * v.u + v.v * v.v);
        p.x += l / speed * v.u;
        p.y += l / speed * v.v;
    };
    auto distance = [](PlainPoint a, PlainPoint b) { return std::hypot(a.x - b.x, a.y - b.y); };
    auto mid = [](PlainPoint a, PlainPoint b) { return PlainPoint{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; };
    auto pixel = [&](PlainPoint p) { return PixelPoint{WorldToWindowX(t, p.x), WorldToWindowY(t, p.y)}; };
    // Filters the quadrilaterals before selecting a brush, so a step with none to draw leaves no
    // call on the surface.
    auto fill = [&](const std::vector<std::array<PlainPoint, 4>>& quads) {
        std::vector<std::vector<PixelPoint>> drawable;
        for (const auto& q : quads) {
            std::vector<PixelPoint> corners{pixel(q[0]), pixel(q[1]), pixel(q[2]), pixel(q[3]), pixel(q[0])};
            if (QuadIsDrawable(corners)) drawable.push_back(corners);
        }
        if (drawable.empty()) return;
        const ScopedBrush brush(surface, Brush::Solid(colour));
        for (const auto& corners : drawable)
            surface.polygon(corners);
    };

    PlainPoint p1{seed.x1, seed.y1};
    PlainPoint p2{seed.x2, seed.y2};
    std::array<PlainPoint, 3> inner{};
    bool split = false;
    int stepsSinceSplit = 0;
    // The band goes on while either end is inside, so one end may travel far outside the view. The
    // step count bounds a band that never leaves, such as one circling a vortex.
    for (int steps = 0; InsideEnlarged(view, p1) || InsideEnlarged(view, p2); ++steps) {
        if (steps >= 10000) return;
        // Taken before this step can set split. The step that reaches the splitting width is
        // therefore still drawn as one piece, and the four strips begin with the next one.
        const bool innerExists = split;
        // The inner points are placed once, at the quarters of the band as it stands now, and from
        // then on move with the flow. Ends at y = 0 and 0.8 give 0.2, 0.4 and 0.6, with inner[0]
        // nearest p1.
        if (split && ++stepsSinceSplit == 1) {
            const PlainPoint c = mid(p1, p2);
            inner = {mid(p1, c), c, mid(c, p2)};
        }
        // The ends are tested twice per step: here before moving, where a distance of exactly
        // nearEnd ends the band, and again after moving, where it does not. The inner points are
        // not tested.
        if (NearARecord(m, p1, nearEnd, true) || NearARecord(m, p2, nearEnd, true)) return;
        const Velocity v1 = velocity(p1);
        const Velocity v2 = velocity(p2);
        std::array<Velocity, 3> vi{};
        if (innerExists)
            for (int i = 0; i < 3; ++i)
                vi[i] = velocity(inner[i]);
        const double s1 = v1.u * v1.u + v1.v * v1.v;
        const double s2 = v2.u * v2.u + v2.v * v2.v;
        // The limit applies to the squared speed, so 1e-7 means a speed of about 0.00032. The
        // finite tests are needed as well, because a NaN fails the comparison with the limit and
        // would otherwise pass on into the positions.
        if (s1 <= 1e-7 || s2 <= 1e-7 || !std::isfinite(s1) || !std::isfinite(s2)) return;
        // The old positions form the trailing edge of this step's quadrilaterals, so they are
        // saved before anything moves.
        const PlainPoint p1Prev = p1;
        const PlainPoint p2Prev = p2;
        const std::array<PlainPoint, 3> innerPrev = inner;
        advance(p1, v1);
        advance(p2, v2);
        if (NearARecord(m, p1, nearEnd, false) || NearARecord(m, p2, nearEnd, false)) return;
        if (innerExists) {
            // The inner points have a lower limit than the ends, 1e-9 squared or a speed of about
            // 0.00003. Failing it ends the band without drawing this step.
            for (const Velocity& v : vi) {
                const double sq = v.u * v.u + v.v * v.v;
                if (sq <= 1e-9 || !std::isfinite(sq)) return;
            }
            for (int i = 0; i < 3; ++i)
                advance(inner[i], vi[i]);
        }
        // Measured after the move. Passing 2.5 f affects the next step, while reaching 40 f, which
        // is 10 units for f = 0.25, ends the band before this step is drawn.
        const double width = distance(p1, p2);
        if (width >= 2.5 * f) split = true;
        if (width >= 40.0 * f) return;
        if (innerExists && (distance(p2, inner[0]) >= 10.0 * f || distance(inner[0], inner[1]) >= 20.0 * f ||
                            distance(inner[1], inner[2]) >= 20.0 * f || distance(p1, inner[2]) >= 20.0 * f))
            return;
        // Corners run along the new edge and back along the old one, so the outline does not cross
        // itself. Neighbouring strips use the same inner points, and therefore the same pixels,
        // along their common side.
        if (!innerExists)
            fill({{p1, p2, p2Prev, p1Prev}});
        else
            fill({{p1, inner[0], innerPrev[0], p1Prev},
                  {inner[0], inner[1], innerPrev[1], innerPrev[0]},
                  {inner[1], inner[2], innerPrev[2], innerPrev[1]},
                  {inner[2], p2, p2Prev, innerPrev[2]}});
    }
}

} // namespace

// The picture sums the kernels in vector loops, several points side by side: its polygons must be the
// plain tracing's, corner for corner and colour for colour, on the sample flows and the benchmark flows,
// on the plot window and on a 1920 x 1080 device.
TEST(StreamBands, DrawsWhatTheScalarKernelsDrawOnTheSamplesAndBenchmarkFlows) {
    std::vector<std::pair<std::string, FlowModel>> flows;
    for (const SampleFlow& sample : SampleFlows())
        flows.emplace_back(sample.fileName, sample.model);
    for (const int count : {3, 20, 160})
        flows.emplace_back("mixed flow of " + std::to_string(count), bench::MixedFlow(count));
    const ColorPalette palette = IndexPalette();
    for (const PixelPoint device : {PixelPoint{900, 600}, PixelPoint{1920, 1080}}) {
        for (auto& [name, model] : flows) {
            const std::string where = name + " on " + std::to_string(device.x);
            ViewTransform view;
            const ViewBounds b = model.bounds;
            FitView(view, model.bounds, device.x, device.y, b.xmin, b.ymin, b.xmax, b.ymax);
            RecordingSurface picture(device.x, device.y);
            RecordingSurface plain(device.x, device.y);
            // Never presses, so the picture must run to its end; the plain tracing does not poll
            // at all.
            ScriptedEscapePoll escape(std::set<long>{});
            PictureContext ctx{model, view, picture, escape};
            ASSERT_EQ(DrawStreamBands(ctx, palette), PictureResult::Completed) << where;
            // Draws the bands one at a time in seed order, which fixes the polygon order the
            // picture has to match.
            ForEachStreamBandSeed(model, [&](const StreamBandSeed& s) {
                PlainBand(model, view, plain,
                          PaletteBrushColor(palette[StreamBandColourIndex(model.bounds, s.e)]), s);
                return true;
            });
            // Keeps each polygon with the brush colour it was filled with. Pen and brush
            // selections are left out, since the plain side selects no pen.
            auto polygons = [](const RecordingSurface& surface) {
                std::vector<std::pair<ColorRef, std::vector<PixelPoint>>> out;
                for (const SurfaceOp& op : surface.ops())
                    if (op.kind == SurfaceOp::Kind::Polygon) out.emplace_back(op.brush.color, op.points);
                return out;
            };
            const auto a = polygons(picture);
            const auto e = polygons(plain);
            ASSERT_GT(a.size(), 1000u) << where;
            // Must hold before the loop, which indexes both lists by the size of the first.
            ASSERT_EQ(a.size(), e.size()) << where;
            for (std::size_t i = 0; i < a.size(); ++i) {
                ASSERT_EQ(a[i].first, e[i].first) << where << ", polygon " << i;
                ASSERT_EQ(a[i].second, e[i].second) << where << ", polygon " << i;
            }
        }
    }
}
