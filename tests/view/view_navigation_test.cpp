// SPDX-License-Identifier: MIT
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "view/view_navigation.h"

using namespace velkora;

namespace {

// Checks the arithmetic that turns a zoom or a drag into new view bounds, and the verdict on
// whether bounds can be shown. The zoom and pan tests let FitView fill a transform and its bounds
// for a 900 x 600 window, then pass both to ZoomBoundsAbout or PanBounds, which write the new
// bounds to their last argument and return the verdict.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The bounds are listed as xmin, xmax, ymin, ymax, whereas FitView takes xmin, ymin, xmax, ymax.
struct BoundsCase {
    const char* what;
    ViewBounds bounds;
    ViewChangeResult expected;
};

class CheckViewBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(CheckViewBoundsTest, SaysWhetherFitViewCanShowTheBounds) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(CheckViewBounds(c.bounds, 900, 600), c.expected) << c.what;
}

// The span from -1e308 to 1e308 overflows to infinity although both ends are finite. Between 1 and
// 1 + 1e-14 there are only about 45 doubles for 900 columns; near zero they lie far closer, so the
// 2e-13 wide view passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckViewBoundsTest,
    ::testing::Values(
        BoundsCase{"start-up view", {-15, 15, -10, 10}, ViewChangeResult::Changed},
        BoundsCase{"origin just off the window", {1, 2, -1, 1}, ViewChangeResult::Changed},
        // The origin's column would be -1000 x 900 = -900000: the 16-bit origin would clamp.
        BoundsCase{"origin far to the left", {1000, 1001, -1, 1}, ViewChangeResult::Saturates},
        BoundsCase{"origin far above", {-1, 1, -1001, -1000}, ViewChangeResult::Saturates},
        BoundsCase{"equal bounds", {1, 1, -1, 1}, ViewChangeResult::NotDistinct},
        BoundsCase{"reversed bounds", {1, -1, -1, 1}, ViewChangeResult::NotDistinct},
        BoundsCase{"NaN bound", {NaN, 1, -1, 1}, ViewChangeResult::NotDistinct},
        BoundsCase{"infinite bound", {-Inf, 1, -1, 1}, ViewChangeResult::NotDistinct},
        BoundsCase{"span beyond the reals", {-1e308, 1e308, -1, 1}, ViewChangeResult::NotDistinct},
        BoundsCase{"a tiny view about the origin", {-1e-13, 1e-13, -1, 1}, ViewChangeResult::Changed},
        BoundsCase{
            "pixels below the reals' resolution", {1.0, 1.0 + 1e-14, -1, 1}, ViewChangeResult::NotDistinct}));

TEST(ZoomBoundsAbout, KeepsThePointUnderThePointerAndScalesTheView) {
    ViewTransform t;
    ViewBounds b;
    FitView(t, b, 900, 600, -15, -10, 15, 10);
    ViewBounds z;
    ASSERT_EQ(ZoomBoundsAbout(t, b, 900, 600, 600, 150, 1.25, z), ViewChangeResult::Changed);
    // Distances from (5, 5) shrink by 1.25: xmin goes from 20 units left of it to 16, xmax from 10
    // right to 8, so the width is 24.
    EXPECT_DOUBLE_EQ(z.width(), 30 / 1.25);
    EXPECT_DOUBLE_EQ(z.height(), 20 / 1.25);
    // Pixel (600, 150) shows world (5, 5); it stays within a pixel of it once the bounds are fitted.
    ViewTransform u;
    ViewBounds fitted;
    FitView(u, fitted, 900, 600, z.xmin, z.ymin, z.xmax, z.ymax);
    EXPECT_NEAR(WorldToWindowX(u, 5.0), 600, 1);
    EXPECT_NEAR(WorldToWindowY(u, 5.0), 150, 1);
    // A scale of zero or an infinite one is refused and leaves `out` alone.
    const ViewBounds kept = z;
    EXPECT_EQ(ZoomBoundsAbout(t, b, 900, 600, 0, 0, 0.0, z), ViewChangeResult::NotDistinct);
    EXPECT_EQ(ZoomBoundsAbout(t, b, 900, 600, 0, 0, Inf, z), ViewChangeResult::NotDistinct);
    EXPECT_EQ(z.xmin, kept.xmin);
}

TEST(ZoomBoundsAbout, InAndOutAtOnePixelCancel) {
    ViewTransform t;
    ViewBounds b;
    FitView(t, b, 900, 600, -15, -10, 15, 10);
    // Both passes share t and b, so the second zoom starts from the first one's result; 1.25 x 0.8
    // = 1 restores the bounds up to rounding.
    for (const double factor : {1.25, 0.8}) {
        ViewBounds z;
        ASSERT_EQ(ZoomBoundsAbout(t, b, 900, 600, 123, 456, factor, z), ViewChangeResult::Changed);
        FitView(t, b, 900, 600, z.xmin, z.ymin, z.xmax, z.ymax);
    }
    EXPECT_NEAR(b.xmin, -15.0, 1e-12);
    EXPECT_NEAR(b.xmax, 15.0, 1e-12);
    EXPECT_NEAR(b.ymin, -10.0, 1e-12);
    EXPECT_NEAR(b.ymax, 10.0, 1e-12);
}

TEST(PanBounds, ShiftsByThePixelsOverTheScales) {
    ViewTransform t;
    ViewBounds b;
    // Puts the origin at column 450, so the closing drag by 40000 would move it to 40450, above
    // the 16-bit limit of 32767.
    FitView(t, b, 900, 600, -15, -10, 15, 10);
    ViewBounds p;
    ASSERT_EQ(PanBounds(t, b, 90, -60, p), ViewChangeResult::Changed);
    // 30 pixels per unit both ways: 3 units left, 2 units down.
    EXPECT_EQ(p.xmin, -18.0);
    EXPECT_EQ(p.xmax, 12.0);
    EXPECT_EQ(p.ymin, -12.0);
    EXPECT_EQ(p.ymax, 8.0);
    // Dragged far enough that the origin's pixel leaves 16 bits.
    EXPECT_EQ(PanBounds(t, b, 40000, 0, p), ViewChangeResult::Saturates);
}

} // namespace
