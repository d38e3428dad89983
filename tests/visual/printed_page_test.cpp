// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "platform/recording_surface.h"
#include "support/german_locale.h"
#include "visual/printed_page.h"

namespace velkora {
namespace {

// Answers pressed at every poll, so a picture that polls before its first point stops there, with
// nothing of it drawn.
class AlwaysEscape final : public EscapePoll {
  public:
    bool escapePressed() override { return true; }
};

// Kinds cycle Source, Vortex, Dipole with the index, and record i stands at (0.1 i, -0.2 i) with
// intensity 0.5 + i. Record 2 is thus a Dipole at (0.20, -0.40) with intensity 2.5, and the legend
// tests below spell out these numbers, so changing a formula here changes their expected texts.
FlowModel WithSingularities(int count) {
    FlowModel m;
    for (int i = 0; i < count; ++i)
        (void)AppendSingularity(m.table, i % 3 == 0 ? Source : (i % 3 == 1 ? Vortex : Dipole), 0.1 * i,
                                -0.2 * i, 0.5 + i);
    m.uniform.speed = 1.0;
    // The angle is held in radians: 90 degrees is 1.5708, which the legend prints as 1.57.
    m.uniform.angle = 90.0 * std::numbers::pi / 180.0;
    return m;
}

TEST(PrintedPage, PlotAreaAndPageMappingOfAThreeThousandPixelPage) {
    EXPECT_EQ(PrintedPlotArea(3000, 2400), (PixelRect{300, 300, 2400, 2100}));
    const ViewTransform t = PageViewTransform(3000, 2400, ViewBounds{});
    EXPECT_EQ(t.left, 300);
    EXPECT_EQ(t.top, 300);
    // The transform's width and height carry the right and bottom edges of the plot area; its
    // extent is 2100 by 1800 pixels.
    EXPECT_EQ(t.width, 2400);
    EXPECT_EQ(t.height, 2100);
    // 2100 pixels over the default 30 world units give 70, and 1800 over 20 give 90. The world
    // origin then falls at 300 + 15 * 70 = 1350 and 300 + 10 * 90 = 1200.
    EXPECT_DOUBLE_EQ(t.sx, 70.0);
    EXPECT_DOUBLE_EQ(t.sy, 90.0);
    EXPECT_EQ(WorldToWindowX(t, 0.0), 1350);
    EXPECT_EQ(WorldToWindowY(t, 0.0), 1200);
    // Equal bounds would divide by zero: the scale is 0, not infinite.
    ViewBounds flat;
    flat.xmax = flat.xmin;
    EXPECT_EQ(PageViewTransform(3000, 2400, flat).sx, 0.0);
}

TEST(PrintedPage, LegendTextsStandWhereTheLayoutPutsThem) {
    const FlowModel m = WithSingularities(3);
    const auto legend = PrintedLegend(m, "flow.xyb", 3000, 2400);
    // Looks a text up by exact match, padding included. A missing text yields (-1, -1), which
    // equals none of the expected positions, so it fails the comparison instead of dereferencing
    // the end iterator.
    auto at = [&](std::string_view text) {
        const auto it =
            std::find_if(legend.begin(), legend.end(), [&](const LegendText& t) { return t.text == text; });
        return it == legend.end() ? PixelPoint{-1, -1} : PixelPoint{it->x, it->y};
    };
    EXPECT_EQ(at("File: flow.xyb"), (PixelPoint{2420, 2080}));
    EXPECT_EQ(at("UNIFORM FLOW: Velocity = 1.00, Angle = 1.57"), (PixelPoint{300, 2110}));
    EXPECT_EQ(at("S = Source"), (PixelPoint{2420, 300}));
    EXPECT_EQ(at("I = Intensity"), (PixelPoint{2420, 390}));
    EXPECT_EQ(at(PrintIdentification), (PixelPoint{100, 2300}));
    // Record 0 has y = -0.2 * 0, a negative zero, hence the sign in -0.00. Record lines start at y
    // 440 and follow 30 pixels apart.
    EXPECT_EQ(at("S @(X:   0.00, Y:  -0.00) I: 0.5000"), (PixelPoint{2420, 440}));
    EXPECT_EQ(at("V @(X:   0.10, Y:  -0.20) I: 1.5000"), (PixelPoint{2420, 470}));
    EXPECT_EQ(at("D @(X:   0.20, Y:  -0.40) I: 2.5000"), (PixelPoint{2420, 500}));
    EXPECT_EQ(PrintedPageCount(m, 3000, 2400), 1);
}

TEST(PrintedPage, LegendNumbersKeepTheirPointUnderACommaLocale) {
    const test::GermanLocaleScope german;
    // Where the locale cannot be set up the test would prove nothing about commas, so it is
    // skipped with the reason given.
    if (!german.why().empty()) GTEST_SKIP() << german.why();
    FlowModel m = WithSingularities(0);
    (void)AppendSingularity(m.table, Source, -3.0, 2.5, 1.25);
    std::vector<std::string> texts;
    for (const LegendText& t : PrintedLegend(m, "flow.xyb", 3000, 2400))
        texts.push_back(t.text);
    for (const char* expected :
         {"UNIFORM FLOW: Velocity = 1.00, Angle = 1.57", "S @(X:  -3.00, Y:   2.50) I: 1.2500"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST(PrintedPage, SingularityLinesThatDoNotFitGoOnTheNextPageAboveNothing) {
    struct Case {
        int count;
        int height;
        int pages;
    };
    for (const Case c : {Case{54, 2400, 1}, Case{55, 2400, 2}, Case{80, 2400, 2}, Case{160, 2400, 3},
                         Case{160, 2480, 3}, Case{2, 700, 2}}) {
        SCOPED_TRACE(testing::Message() << c.count << " lines on a page " << c.height << " high");
        const FlowModel m = WithSingularities(c.count);
        const auto legend = PrintedLegend(m, "f", 3000, c.height);
        int lines = 0;
        for (const LegendText& t : legend) {
            // Only record lines contain this mark; the headings and other fixed texts are not
            // counted.
            if (t.text.find("@(X:") == std::string::npos) continue;
            ++lines;
            // Never over the "File:" line of the first page, never below P's bottom on a later one.
            if (t.page == 0)
                EXPECT_LE(t.y + 30, c.height - 320) << t.text;
            else
                EXPECT_LE(t.y + 30, std::max(c.height - 300, 330)) << t.text;
        }
        // Counted over all pages, so a record lost or repeated at a page break shows up here.
        EXPECT_EQ(lines, c.count);
        EXPECT_EQ(PrintedPageCount(m, 3000, c.height), c.pages);
    }
}

TEST(PrintedPage, EscapeStopsThePictureButTheFrameAndLegendComplete) {
    const FlowModel m = WithSingularities(80);
    RecordingSurface page(3000, 2400);
    AlwaysEscape escape;
    int newPages = 0;
    PrintedPageHooks hooks;
    hooks.newPage = [&] {
        ++newPages;
        return true;
    };
    const PrintedPageResult r =
        DrawPrintedPages(page, FlowLineKind::SpeedVectors, m, "f", ColorPalette{}, escape, hooks);
    EXPECT_EQ(r.picture, PictureResult::StoppedByEscape);
    EXPECT_EQ(r.pages, 2);
    // The hook runs only between pages: two pages make one call.
    EXPECT_EQ(newPages, 1);
    // Seven fixed texts plus one line for each of the 80 records, although the picture itself was
    // stopped.
    EXPECT_EQ(page.count(SurfaceOp::Kind::Text), 7u + 80u);
    const auto fonts = page.opsOf(SurfaceOp::Kind::SelectFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.front().font, LegendFont());
    EXPECT_EQ(fonts.front().font.pixelHeight, 24);
    EXPECT_EQ(fonts.back().font, Font{}) << "the previous font is selected back";
    const auto clips = page.opsOf(SurfaceOp::Kind::SetClip);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.front().rect, PrintedPlotArea(3000, 2400));
    const auto frame = page.opsOf(SurfaceOp::Kind::FillRect);
    ASSERT_GE(frame.size(), 4u);
    for (const SurfaceOp& f : frame)
        EXPECT_EQ(f.color, 0x000000u);
}

TEST(PrintedPage, ColourPicturesAreStretchedOntoThePlotArea) {
    const FlowModel m = WithSingularities(3);
    RecordingSurface page(3000, 2400);
    NeverEscape escape;
    PixelRect stretched;
    PrintedPageHooks hooks;
    hooks.stretchPicture = [&](const PixelRect& box) {
        stretched = box;
        return true;
    };
    PrintedPageResult r = DrawPrintedPages(page, FlowLineKind::PsiMap, m, "f", ColorPalette{}, escape, hooks);
    // The box is given by its edges, so 2400 and 2100 are right and bottom: 2100 wide and 1800
    // high.
    EXPECT_EQ(stretched, (PixelRect{300, 300, 2400, 2100})) << "W - 900 by H - 600 at (300, 300)";
    EXPECT_FALSE(r.stretchFailed);
    // A hook that returns false must reach the caller as stretchFailed.
    hooks.stretchPicture = [](const PixelRect&) { return false; };
    r = DrawPrintedPages(page, FlowLineKind::PsiMap, m, "f", ColorPalette{}, escape, hooks);
    EXPECT_TRUE(r.stretchFailed);
}

} // namespace
} // namespace velkora
