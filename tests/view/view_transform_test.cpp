// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "view/view_transform.h"

using namespace velkora;

namespace {

// Checks how a view is fitted to a window and how points are then mapped between the two. Each
// fitting test passes a window size and world bounds through FitView, which fills a transform
// (origin pixel, scales, window size) and the bounds it settled on. WorldToWindowX/Y and
// WindowToWorldX/Y are then tested on that transform. World y grows upward while window y grows
// downward, so the y checks run in the opposite direction.
struct Fitted {
    ViewTransform t;
    ViewBounds b;
};

Fitted Fit(int w, int h, double xmin, double ymin, double xmax, double ymax) {
    Fitted f;
    FitView(f.t, f.b, w, h, xmin, ymin, xmax, ymax);
    return f;
}

} // namespace

TEST(FitView, StartViewIn900x600) {
    const Fitted f = Fit(900, 600, -15, -10, 15, 10);
    // The spans are 30 by 20 units, so both scales are 30 pixels per unit; the left edge lies 15
    // units from the origin, giving 15 * 30 = 450.
    EXPECT_EQ(f.t.ox, 450);
    EXPECT_EQ(f.t.oy, 300);
    EXPECT_EQ(f.t.sx, 30.0);
    EXPECT_EQ(f.t.sy, 30.0);
    EXPECT_EQ(f.b.xmin, -15.0);
    EXPECT_EQ(f.b.ymax, 10.0);
    EXPECT_EQ(WorldToWindowX(f.t, 1), 480);
    EXPECT_EQ(WorldToWindowY(f.t, 1), 270);
    EXPECT_EQ(WorldToWindowX(f.t, -15), 0);
    EXPECT_EQ(WorldToWindowY(f.t, -10), 600);
    EXPECT_EQ(WindowToWorldX(f.t, 0), -15.0);
    EXPECT_EQ(WindowToWorldY(f.t, 0), 10.0);
    // A click on the origin pixel is the world origin exactly.
    EXPECT_EQ(WindowToWorldX(f.t, 450), 0.0);
    EXPECT_EQ(WindowToWorldY(f.t, 300), 0.0);
}

TEST(FitView, ZeroBasedViewPutsTheOriginBottomLeft) {
    const Fitted f = Fit(900, 600, 0, 0, 10, 5);
    EXPECT_EQ(f.t.ox, 0);
    EXPECT_EQ(f.t.oy, 600);
    EXPECT_EQ(f.t.sx, 90.0);
    EXPECT_EQ(f.t.sy, 120.0);
    EXPECT_EQ(WorldToWindowX(f.t, 10), 900);
    EXPECT_EQ(WorldToWindowY(f.t, 5), 0);
    EXPECT_EQ(WorldToWindowX(f.t, 0), 0);
    EXPECT_EQ(WorldToWindowY(f.t, 0), 600);
}

TEST(FitView, OddWidthTruncatesTheCentre) {
    const Fitted f = Fit(901, 600, -15, -10, 15, 10);
    // The scale is 901 / 30, which puts the origin at 450.5 before truncation.
    EXPECT_EQ(f.t.ox, 450);
    EXPECT_EQ(WorldToWindowX(f.t, 0), 450);
    EXPECT_EQ(f.t.width, 901);
}

TEST(FitView, StretchesEachAxisIndependently) {
    const Fitted f = Fit(1000, 600, -15, -10, 15, 10);
    // 1000 / 30 has no exact double, hence the tolerance; y keeps 600 / 20 = 30.
    EXPECT_NEAR(f.t.sx, 33.333333333333336, 1e-12);
    EXPECT_EQ(f.t.sy, 30.0);
}

TEST(FitView, AsymmetricBoundsMapExactlyOntoTheWindow) {
    const Fitted f = Fit(800, 400, 2, -1, 10, 3); // x from 2 to 10, y from -1 to 3
    EXPECT_EQ(f.b.xmin, 2.0);
    // Both scales are 100, so the origin falls outside the window at x = -200, and 2 * 100 - 200 =
    // 0.
    EXPECT_EQ(WorldToWindowX(f.t, 2), 0);
    EXPECT_EQ(WorldToWindowX(f.t, 10), 800);
    EXPECT_EQ(WorldToWindowY(f.t, 3), 0);
    EXPECT_EQ(WorldToWindowY(f.t, -1), 400);
    // Zero at only one lower bound: that axis starts at the window edge, the other is exact too.
    const Fitted g = Fit(600, 600, 0, -10, 30, 20);
    EXPECT_EQ(WorldToWindowX(g.t, 0), 0);
    EXPECT_EQ(WorldToWindowY(g.t, 20), 0);
    EXPECT_EQ(WorldToWindowY(g.t, -10), 600);
}

TEST(FitView, EqualBoundsAreWidenedByOne) {
    const Fitted f = Fit(900, 600, 3, -2, 3, -2);
    EXPECT_EQ(f.b.xmax, 4.0);
    EXPECT_EQ(f.b.ymax, -1.0);
    EXPECT_EQ(f.t.sx, 900.0);
    EXPECT_EQ(f.t.sy, 600.0);
    // The widened span 3 to 4 fills the window, so its midpoint lands on pixel 450.
    EXPECT_EQ(WorldToWindowX(f.t, 3.5), 450);
}

TEST(WorldToWindow, TruncatesTowardZeroAndSaturates) {
    // With unit scales and a zero origin, the pixel shows only the truncation and the clamping to
    // the 16-bit range.
    ViewTransform t;
    t.sx = 1.0;
    t.sy = 1.0;
    t.ox = 0;
    t.oy = 0;
    struct Case {
        double x;
        int px;
    } cases[] = {
        {449.9, 449},
        {-0.7, 0},
        {-1.5, -1},
        {32766.9, 32766},
        {1e9, 32767},
        {-1e9, -32768},
        {std::numeric_limits<double>::infinity(), 32767},
        {-std::numeric_limits<double>::infinity(), -32768},
        {std::nan(""), NanPixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(WorldToWindowX(t, c.x), c.px);
        EXPECT_EQ(WorldToWindowY(t, -c.x), c.px); // y flips the sign
    }
}

TEST(WorldToWindow, ExtendedPrecisionSumBeforeTruncation) {
    // -0.1 * 30 + 450 is 446.99999999999999983 in extended precision and truncates to 446; summed in
    // double it would round to 447 first.
    const Fitted f = Fit(900, 600, -15, -10, 15, 10);
    EXPECT_EQ(WorldToWindowX(f.t, 0.1), 453);
    EXPECT_EQ(WorldToWindowX(f.t, -0.1), 446);
    // The double 0.1 is slightly above one tenth, so 300 - 0.1 * 30 ends just below 297 and
    // truncates to 296.
    EXPECT_EQ(WorldToWindowY(f.t, 0.1), 296);
}

TEST(FitView, NonFiniteBoundsDoNotFail) {
    const double inf = std::numeric_limits<double>::infinity();
    const Fitted f = Fit(900, 600, -inf, std::nan(""), inf, 10);
    // No exact pixels are pinned here: with infinite or NaN bounds, results need only stay within
    // the 16-bit range.
    for (double x : {0.0, 1.0, -5.0, inf}) {
        const int px = WorldToWindowX(f.t, x);
        const int py = WorldToWindowY(f.t, x);
        EXPECT_GE(px, -32768);
        EXPECT_LE(px, 32767);
        EXPECT_GE(py, -32768);
        EXPECT_LE(py, 32767);
    }
}
