// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "analysis/graph_mode.h"
#include "analysis/probe_velocity.h"
#include "model/kernels.h"
#include "platform/recording_surface.h"
#include "support/german_locale.h"

using namespace velkora;
using Op = SurfaceOp;

namespace {

// Writes six decimals, so 0.5 becomes 0.500000, the form the labels are compared with. snprintf
// follows the C locale, so under a German locale the same value would come out as 0,500000.
std::string Fixed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lf", v);
    return buf;
}

/// The start view in a 900 x 600 plot window: 30 pixels per unit, origin at (450, 300), hs = 30/7 units.
struct GraphFixture {
    FlowModel model;
    ViewTransform view;
    RecordingSurface surface;
    NeverEscape escape;

    GraphFixture() { FitView(view, model.bounds, 900, 600, -15, -10, 15, 10); }
    bool Draw(std::int16_t flowLineKind, PixelPoint a, PixelPoint b) {
        const auto kind = static_cast<FlowLineKind>(flowLineKind);
        return GraphAlongLine({model, view, surface, escape}, kind, a, b);
    }
    // On a surface that saw just the graph, the lines are the bars: points[0] is the foot on the
    // sampled line and points[1] the tip.
    std::vector<Op> Bars() const { return surface.opsOf(Op::Kind::LineTo); }
    std::vector<Op> Labels() const { return surface.opsOf(Op::Kind::Text); }
    // The corners run from the start of the drag to its end along the edge for the smallest value
    // (0, 1), back along the edge for the largest (2, 3) and close at 4. EXPECT does not stop the
    // test, so without the empty return a surface with no frame would be read at index 0.
    std::vector<PixelPoint> Frame() const {
        const auto frames = surface.opsOf(Op::Kind::Polyline);
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? std::vector<PixelPoint>{} : frames[0].points;
    }
    // 30 / 7 = 4.29 world units, or 128.6 pixels at 30 per unit: the full height of a frame whose
    // values differ.
    double Hs() const { return (model.bounds.xmax - model.bounds.xmin) / 7.0; }
};

/// A uniform flow along +x with a vortex well above the line y = 0: across that line the velocity is
/// the vortex's v, positive to the right of x = 0 and negative to its left.
void UniformWithDistantVortex(FlowModel& m) {
    m.uniform = {1.0, 0.0};
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 0.0, 20.0, 10.0), AppendResult::Appended);
}

constexpr PixelPoint LeftEnd{150, 300};  // world (-10, 0)
constexpr PixelPoint RightEnd{750, 300}; // world (10, 0)

} // namespace

TEST(GraphMode, FlowLineKindPicksTheQuantity) {
    const struct {
        std::int16_t kind;
        GraphQuantity quantity;
    } cases[] = {
        {1, GraphQuantity::Across},         {6, GraphQuantity::Across},         {2, GraphQuantity::Potential},
        {3, GraphQuantity::StreamFunction}, {4, GraphQuantity::StreamFunction}, {5, GraphQuantity::Pressure},
        {0, GraphQuantity::None},           {7, GraphQuantity::None},           {-1, GraphQuantity::None}};
    for (const auto& c : cases)
        EXPECT_EQ(GraphQuantityFor(static_cast<FlowLineKind>(c.kind)), c.quantity) << c.kind;

    FlowModel m;
    m.uniform = {1.0, 0.3};
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 1.0, 2.0, 2.0), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Source, -1.0, 0.5, 1.0), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Dipole, 0.5, -1.0, 1.5), AppendResult::Appended);
    const double x = 0.3;
    const double y = -0.4;
    const double theta = 0.7;
    const Velocity w = ProbeVelocityAt(m, x, y);
    // The velocity is projected on the line's normal, a quarter turn left of theta: for theta = 0
    // the normal is (0, 1) and the result is v. The comparison is exact, so the code has to
    // evaluate this very expression; another order of operations could change the last bit.
    EXPECT_EQ(ProbeValue(m, GraphQuantity::Across, theta, x, y),
              std::cos(theta + HalfPi) * w.u + std::sin(theta + HalfPi) * w.v);
    EXPECT_EQ(ProbeValue(m, GraphQuantity::Potential, theta, x, y), PotentialAt(m, x, y, KernelSet::Probe));
    EXPECT_EQ(ProbeValue(m, GraphQuantity::StreamFunction, theta, x, y),
              StreamFunctionAt(m, x, y, KernelSet::Probe));
    EXPECT_EQ(ProbeValue(m, GraphQuantity::Pressure, theta, x, y), PressureAt(m, x, y, KernelSet::Probe));
    EXPECT_EQ(ProbeValue(m, GraphQuantity::None, theta, x, y), 0.0);

    // For the velocity a record of an unknown kind counts as a source.
    FlowModel unknown;
    FlowModel source;
    EXPECT_EQ(AppendSingularity(unknown.table, 305, 1.0, 1.0, 2.0), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(source.table, Source, 1.0, 1.0, 2.0), AppendResult::Appended);
    EXPECT_EQ(ProbeValue(unknown, GraphQuantity::Across, theta, x, y),
              ProbeValue(source, GraphQuantity::Across, theta, x, y));
    // Without this the equality above would also hold if both values were 0.
    EXPECT_NE(ProbeValue(unknown, GraphQuantity::Across, theta, x, y), 0.0);

    // Both PSI choices draw the same graph, flat and steep.
    for (const PixelPoint end : {PixelPoint{700, 350}, PixelPoint{480, 80}}) {
        GraphFixture psi;
        GraphFixture bands;
        psi.model = bands.model = m;
        ASSERT_TRUE(psi.Draw(3, {200, 300}, end));
        ASSERT_TRUE(bands.Draw(4, {200, 300}, end));
        ASSERT_EQ(psi.Bars().size(), bands.Bars().size());
        for (std::size_t i = 0; i < psi.Bars().size(); ++i)
            EXPECT_EQ(psi.Bars()[i].points, bands.Bars()[i].points);
    }
}

TEST(GraphMode, SamplePointsByTheLongerExtent) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        std::size_t count;
        bool byX;
    } cases[] = {
        {"flat, exact step", 0, 0, 100, 50, 101, true},
        {"flat, drawn to the left", 100, 50, 0, 0, 101, true},
        {"flat, step overshoots the end", 0, 0, 1, 0.25, 100, true},
        {"vertical, drawn downwards", 2, 50, 2, -50, 101, false},
        {"steep", -1, -50, 0, 50, 101, false},
        {"diagonal counts as steep", 0, 0, 3, 3, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<GraphSample> p = GraphSamplePoints(c.x1, c.y1, c.x2, c.y2);
        // A count of 0 leaves the choice between 100 and 101 open. Both ends are included when the
        // step is exact, as with 100 / 100 = 1. With 1 / 100 the step is rounded in binary, and a
        // hundred additions come to slightly more than 1, so the last point is dropped and 100
        // remain.
        if (c.count) {
            EXPECT_EQ(p.size(), c.count);
        }
        EXPECT_TRUE(p.size() == 100 || p.size() == 101) << p.size();
        const double lo = c.byX ? std::fmin(c.x1, c.x2) : std::fmin(c.y1, c.y2);
        const double hi = c.byX ? std::fmax(c.x1, c.x2) : std::fmax(c.y1, c.y2);
        const double step = (hi - lo) / 100;
        double running = lo;
        for (const GraphSample& s : p) {
            // The comparison is exact, so the samples must come from the same running sum; lo + i
            // * step would round differently at some points.
            EXPECT_EQ(c.byX ? s.x : s.y, running); // repeated addition, from the smaller end
            running += step;
            if (c.x1 == c.x2) {
                EXPECT_EQ(s.x, c.x1);
            } else {
                // On the line through both ends.
                EXPECT_NEAR((s.y - c.y1) * (c.x2 - c.x1), (s.x - c.x1) * (c.y2 - c.y1), 1e-9);
            }
        }
        EXPECT_LE(c.byX ? p.back().x : p.back().y, hi);
    }
    // A line of length 0 has step 0; the sampling still ends.
    EXPECT_LE(GraphSamplePoints(1.0, 1.0, 1.0, 1.0).size(), 101u);
}

TEST(GraphMode, BarLengthRanges) {
    const double hs = 7.0;
    // The bar is measured from a base that depends on the signs. All positive: (v - min) * hs /
    // (max - min), so 9 gives 7 * 7 / 7 = 7. All negative: (v - max) * hs / (max - min), so -9
    // gives -7. Mixed: v * hs / (max - min), so 4 gives 4, and with the range 0 to 5 the value 5
    // gives 5 * 7 / 5 = 7. Equal values give 0 in place of a division by zero.
    struct Case {
        const char* name;
        double v, min, max, length;
    } cases[] = {
        {"all positive, smallest", 2.0, 2.0, 9.0, 0.0},
        {"all positive, largest", 9.0, 2.0, 9.0, 7.0},
        {"all negative, largest", -2.0, -9.0, -2.0, 0.0},
        {"all negative, smallest", -9.0, -9.0, -2.0, -7.0},
        {"mixed, zero on the line", 0.0, -3.0, 4.0, 0.0},
        {"mixed, largest", 4.0, -3.0, 4.0, 4.0},
        {"mixed, smallest", -3.0, -3.0, 4.0, -3.0},
        {"min exactly 0 counts as mixed", 5.0, 0.0, 5.0, 7.0},
        {"all equal", 3.0, 3.0, 3.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BarLength(c.v, c.min, c.max, hs), c.length) << c.name;
}

TEST(GraphMode, HorizontalLineAcrossVelocity) {
    GraphFixture f;
    UniformWithDistantVortex(f.model);
    ASSERT_TRUE(f.Draw(1, LeftEnd, RightEnd));
    // World -10 and 10 on y = 0 are the pixels 150 and 750 of the drag, so this table holds the
    // samples the bars were drawn from, in the same order.
    const auto table = SampleGraph(f.model, GraphQuantity::Across, -10, 0, 10, 0);
    ASSERT_TRUE(table.has_value());
    ASSERT_LT(table->min, 0.0);
    ASSERT_GT(table->max, 0.0);
    const auto bars = f.Bars();
    ASSERT_EQ(bars.size(), table->samples.size());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const GraphSample& s = table->samples[i];
        EXPECT_NEAR(s.value, ProbeVelocityAt(f.model, s.x, s.y).v, 1e-12); // across y = 0 is v
        EXPECT_EQ(bars[i].pen, Pen::Solid(f.model.drawColors.graph, 1));
        const int rise = bars[i].points[0].y - bars[i].points[1].y; // pixels upwards
        if (s.value > 0.02) {
            EXPECT_GT(rise, 0) << i;
        }
        if (s.value < -0.02) {
            EXPECT_LT(rise, 0) << i;
        }
    }
    // Mixed signs: the frame spans hs * min / D below the line to hs * max / D above it.
    const double d = table->max - table->min;
    // With min below 0 the first formula gives a y above 300, which is lower on the screen.
    // Together the two parts are (max - min) * hs / D = hs, so the frame is about 128.6 pixels
    // high.
    const std::vector<PixelPoint> frame = f.Frame();
    ASSERT_EQ(frame.size(), 5u);
    EXPECT_EQ(frame[0], frame[4]);
    EXPECT_NEAR(frame[0].y, 300 - table->min * f.Hs() / d * 30, 1.0);
    EXPECT_NEAR(frame[3].y, 300 - table->max * f.Hs() / d * 30, 1.0);
    EXPECT_NEAR(frame[0].x, 150, 1.0);
    EXPECT_NEAR(frame[1].x, 750, 1.0);

    // Labels at the start of the drag, unrotated, bold 14-pixel Arial, right and bottom aligned.
    const auto labels = f.Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, Fixed(table->min));
    EXPECT_EQ(labels[1].text, Fixed(table->max));
    EXPECT_EQ(labels[0].points[0], frame[0]);
    EXPECT_EQ(labels[1].points[0], frame[3]);
    for (const Op& l : labels) {
        EXPECT_EQ(l.font, (Font{"Arial", 14, 700, 0}));
        EXPECT_EQ(l.textAlign, (TextAlign{TextHAlign::Right, TextVAlign::Bottom}));
        EXPECT_EQ(l.backgroundMode, BackgroundMode::Transparent);
    }
    // Everything the graph changed is put back.
    const RecordingSurface fresh;
    // A new surface supplies the default state to compare with, as f.surface started out the same
    // and the graph is the one thing drawn on it.
    EXPECT_EQ(f.surface.pen(), fresh.pen());
    EXPECT_EQ(f.surface.font(), fresh.font());
    EXPECT_EQ(f.surface.textAlign(), fresh.textAlign());
    EXPECT_EQ(f.surface.backgroundMode(), fresh.backgroundMode());
}

TEST(GraphMode, LabelsKeepTheirPointUnderACommaLocale) {
    GraphFixture f;
    UniformWithDistantVortex(f.model);
    const auto table = SampleGraph(f.model, GraphQuantity::Across, -10, 0, 10, 0);
    ASSERT_TRUE(table.has_value());
    const std::string low = Fixed(table->min); // written before the locale changes
    const std::string high = Fixed(table->max);
    // The locale has to change after the expected texts are made and before the drawing. Set
    // earlier, it would put commas into low and high as well, and they would no longer match
    // labels written with a point.
    const test::GermanLocaleScope german;
    if (!german.why().empty()) GTEST_SKIP() << german.why();
    ASSERT_TRUE(f.Draw(1, LeftEnd, RightEnd));
    const auto labels = f.Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, low);
    EXPECT_EQ(labels[1].text, high);
}

// Drawn the other way the normal points downwards: a direction-free quantity's bars flip, the labels
// stand at the stopping end, turned by a further half turn, and read the negated range.
TEST(GraphMode, LeftToRightAgainstRightToLeft) {
    GraphFixture ltr;
    GraphFixture rtl;
    UniformWithDistantVortex(ltr.model);
    UniformWithDistantVortex(rtl.model);
    ASSERT_TRUE(ltr.Draw(5, LeftEnd, RightEnd));
    ASSERT_TRUE(rtl.Draw(5, RightEnd, LeftEnd));
    const auto table = SampleGraph(ltr.model, GraphQuantity::Pressure, -10, 0, 10, 0);
    ASSERT_TRUE(table.has_value());
    const auto up = ltr.Bars();
    const auto down = rtl.Bars();
    ASSERT_EQ(up.size(), down.size());
    int flipped = 0;
    for (std::size_t i = 0; i < up.size(); ++i) {
        EXPECT_EQ(up[i].points[0], down[i].points[0]); // the same samples, from the smaller x
        const int upRise = up[i].points[0].y - up[i].points[1].y;
        const int downRise = down[i].points[0].y - down[i].points[1].y;
        EXPECT_GE(upRise, 0);
        EXPECT_LE(downRise, 0);
        EXPECT_NEAR(upRise, -downRise, 1);
        if (upRise > 2) ++flipped;
    }
    EXPECT_GT(flipped, 50);

    const auto a = ltr.Labels();
    const auto b = rtl.Labels();
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].text, Fixed(table->min));
    EXPECT_EQ(a[1].text, Fixed(table->max));
    // The negated texts keep their order: the first label still belongs to min and the second to
    // max, though -min is now the larger number.
    EXPECT_EQ(b[0].text, Fixed(-table->min));
    EXPECT_EQ(b[1].text, Fixed(-table->max));
    // Escapement is in tenths of a degree, so 1800 is a half turn and 0 is upright text.
    EXPECT_EQ(a[0].font.escapement, 0);
    EXPECT_EQ(b[0].font.escapement, 0); // 1800 for the direction, less 1800
    // Both stand at the left end: where the first drag began and where the second stopped.
    EXPECT_NEAR(a[0].points[0].x, 150, 1);
    EXPECT_NEAR(b[0].points[0].x, 150, 1);
    EXPECT_LT(a[1].points[0].y, 300); // the maximum's label above the line, then below it
    EXPECT_GT(b[1].points[0].y, 300);

    // The velocity across the line changes sign with the direction: the labels read the same numbers.
    GraphFixture across;
    UniformWithDistantVortex(across.model);
    ASSERT_TRUE(across.Draw(1, RightEnd, LeftEnd));
    // The table is sampled in the drag's direction, which flips the normal. If the range left to
    // right were -2 to 3, it would be -3 to 2 here; negated, the first label reads 3 and the
    // second -2, so the numbers are the same and their places swapped.
    const auto reversed = SampleGraph(across.model, GraphQuantity::Across, 10, 0, -10, 0);
    ASSERT_TRUE(reversed.has_value());
    EXPECT_EQ(across.Labels()[0].text, Fixed(-reversed->min));
    EXPECT_EQ(across.Labels()[1].text, Fixed(-reversed->max));
}

TEST(GraphMode, VerticalLineSamplesByY) {
    for (const bool downwards : {true, false}) {
        SCOPED_TRACE(downwards ? "drawn downwards" : "drawn upwards");
        GraphFixture f;
        UniformWithDistantVortex(f.model);
        // Pixel x = 480 is world (480 - 450) / 30 = 1, the x used for the table below; y from 60
        // to 540 is world 8 to -8.
        const PixelPoint top{480, 60};
        const PixelPoint bottom{480, 540};
        const PixelPoint a = downwards ? top : bottom;
        const PixelPoint b = downwards ? bottom : top;
        ASSERT_TRUE(f.Draw(2, a, b));
        const auto bars = f.Bars();
        ASSERT_GE(bars.size(), 100u);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i].points[0].x, 480);
            if (i > 0) {
                EXPECT_LE(bars[i].points[0].y, bars[i - 1].points[0].y); // upwards: y grows
            }
        }
        const auto table = SampleGraph(f.model, GraphQuantity::Potential, 1.0, WindowToWorldY(f.view, a.y),
                                       1.0, WindowToWorldY(f.view, b.y));
        ASSERT_TRUE(table.has_value());
        // Both directions give a quarter turn, so unlike a horizontal line a vertical one has no
        // reversed case: the labels turn by 900 tenths of a degree and keep their signs whichever
        // way it is drawn.
        EXPECT_EQ(table->theta, HalfPi);
        const auto labels = f.Labels();
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0].font.escapement, 900);
        EXPECT_EQ(labels[0].text, Fixed(table->min)); // not negated
        EXPECT_EQ(labels[1].text, Fixed(table->max));
        const std::vector<PixelPoint> frame = f.Frame();
        ASSERT_EQ(frame.size(), 5u);
        EXPECT_EQ(labels[0].points[0], frame[1]); // at the stopping end
        EXPECT_EQ(labels[1].points[0], frame[2]);
        EXPECT_NEAR(frame[1].y, b.y, 1);
    }
}

TEST(GraphMode, PressureBarsStartAtTheLine) {
    GraphFixture f;
    UniformWithDistantVortex(f.model);
    ASSERT_TRUE(f.Draw(5, LeftEnd, RightEnd));
    const auto table = SampleGraph(f.model, GraphQuantity::Pressure, -10, 0, 10, 0);
    ASSERT_TRUE(table.has_value());
    // A range above 0 picks the all-positive case, where the smallest value has length 0 and the
    // largest hs; with a negative min and a positive max the bars would be measured from zero
    // instead.
    ASSERT_GT(table->min, 0.0);
    const auto bars = f.Bars();
    int longest = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const int rise = bars[i].points[0].y - bars[i].points[1].y;
        EXPECT_GE(rise, 0);
        longest = std::max(longest, rise);
        if (table->samples[i].value == table->min) {
            EXPECT_EQ(rise, 0);
        }
    }
    EXPECT_NEAR(longest, f.Hs() * 30, 1.0); // the longest bar is hs
    const std::vector<PixelPoint> frame = f.Frame();
    EXPECT_NEAR(frame[0].y, 300, 1); // the frame's lower edge is the line itself
    EXPECT_NEAR(frame[1].y, 300, 1);
    EXPECT_NEAR(frame[2].y, 300 - f.Hs() * 30, 1);
}

TEST(GraphMode, EqualValuesDrawTheLineAsFrame) {
    GraphFixture f;
    UniformWithDistantVortex(f.model);
    ASSERT_TRUE(f.Draw(0, {200, 400}, {700, 250})); // no quantity: 0 everywhere
    for (const Op& bar : f.Bars())
        EXPECT_EQ(bar.points[0], bar.points[1]);
    const std::vector<PixelPoint> frame = f.Frame();
    ASSERT_EQ(frame.size(), 5u);
    // Without height the edges for min and max fall together: corner 3 lies on corner 0 and corner
    // 2 on corner 1.
    EXPECT_EQ(frame[0], frame[3]);
    EXPECT_EQ(frame[1], frame[2]);
    EXPECT_NEAR(frame[0].x, 200, 1);
    EXPECT_NEAR(frame[1].y, 250, 1);
    ASSERT_EQ(f.Labels().size(), 2u);
    EXPECT_EQ(f.Labels()[0].text, "0.000000");
}

TEST(GraphMode, EmptyTableDrawsNothing) {
    GraphFixture f;
    // A uniform flow alone is not enough: with no singularity in the table there are no samples
    // and no graph, whatever the speed.
    f.model.uniform = {2.0, 0.0};
    EXPECT_FALSE(f.Draw(5, LeftEnd, RightEnd));
    EXPECT_TRUE(f.surface.ops().empty());
    EXPECT_FALSE(SampleGraph(f.model, GraphQuantity::Pressure, -1, 0, 1, 0).has_value());
}

// The running range starts at +-10 000 000 and never passes it: values beyond are scaled to that bound.
TEST(GraphMode, StartValuesBoundTheRange) {
    FlowModel fast;
    fast.uniform = {1e4, 0.0}; // PI = 1e8 everywhere, slightly varied by the vortex
    EXPECT_EQ(AppendSingularity(fast.table, Vortex, 0.0, 5.0, 100.0), AppendResult::Appended);
    const auto pi = SampleGraph(fast, GraphQuantity::Pressure, -10, 0, 10, 0);
    ASSERT_TRUE(pi.has_value());
    // The running minimum starts at 10 000 000 and falls when a smaller value comes; the values
    // here are near 1e4 * 1e4 = 1e8, so it stays where it started.
    EXPECT_EQ(pi->min, GraphMinStart);
    EXPECT_GT(pi->max, 1e8);

    FlowModel deep;
    deep.uniform = {1e7, 0.0}; // PHI = U x, below -1e7 on the whole line
    EXPECT_EQ(AppendSingularity(deep.table, Source, 0.0, 5.0, 1.0), AppendResult::Appended);
    const auto phi = SampleGraph(deep, GraphQuantity::Potential, -10, 0, -5, 0);
    ASSERT_TRUE(phi.has_value());
    // PHI runs from about -1e8 at x = -10 to -5e7 at x = -5, below the start value of -1e7, so the
    // maximum stays there. It is no sample of the line: the bar at x = -5 would be (-5e7 + 1e7) /
    // 9e7 = -0.44 of hs.
    EXPECT_EQ(phi->max, GraphMaxStart);
    EXPECT_LT(phi->min, -9e7);
    EXPECT_DOUBLE_EQ(BarLength(phi->min, phi->min, phi->max, 1.0), -1.0);
}
