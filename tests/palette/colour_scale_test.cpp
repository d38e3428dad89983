// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "palette/colour_scale.h"
#include "platform/recording_surface.h"
#include "support/german_locale.h"

using namespace velkora;

namespace {

// Checks the labels and the pixel layout of the colour scale strip, which shows every sixteenth
// palette entry as a labelled band. Ramp supplies a palette whose entries all differ, so a band
// painted from the wrong entry is noticed. The painting tests draw on a RecordingSurface and then
// read back the recorded operations, the resulting pixels or both.
ColorPalette Ramp() {
    ColorPalette p;
    for (int i = 0; i < PaletteSize; ++i)
        p[i] = MakeColorRef(i, 0, 255 - i);
    return p;
}

} // namespace

TEST(ColourScale, LabelsShowTheEntryTimesTheRangeOver255WithoutTheLowValue) {
    const ScaleRange range{2.0, 4.0};
    EXPECT_EQ(ColourScaleLabel(0, range), "0.0000");
    // The range spans 2, so entry 16 gives 16 * 2 / 255 = 0.1255 and entry 240 gives 1.8824. Entry
    // 0 shows 0.0000, not the 2.0 at which the range begins.
    EXPECT_EQ(ColourScaleLabel(16, range), "0.1255");
    EXPECT_EQ(ColourScaleLabel(240, range), "1.8824");
    EXPECT_EQ(ColourScaleLabel(240, ScaleRange{}), "0.0000") << "before any colour map";
}

TEST(ColourScale, LabelsKeepTheirPointUnderACommaLocale) {
    // A named object, so that it lasts until the test ends; a temporary would be gone before the
    // painting.
    const test::GermanLocaleScope german;
    if (!german.why().empty()) GTEST_SKIP() << german.why();
    RecordingSurface s(640, 480, 40, 160, 0xC0C0C0);
    PaintColourScale(s, 40, 160, Ramp(), ScaleRange{2.0, 4.0});
    const auto texts = s.opsOf(SurfaceOp::Kind::Text);
    ASSERT_EQ(texts.size(), 16u);
    EXPECT_EQ(texts[0].text, "0.0000");
    EXPECT_EQ(texts[1].text, "0.1255");
    EXPECT_EQ(texts[15].text, "1.8824");
}

TEST(ColourScale, SixteenOverlappingBandsTopDownWithClippedLabels) {
    RecordingSurface s(640, 480, 40, 100, 0xC0C0C0);
    PaintColourScale(s, 40, 100, Ramp(), ScaleRange{2.0, 4.0});
    const auto fills = s.opsOf(SurfaceOp::Kind::FillRect);
    const auto texts = s.opsOf(SurfaceOp::Kind::Text);
    ASSERT_EQ(fills.size(), 16u);
    ASSERT_EQ(texts.size(), 16u);
    for (int k = 0; k < 16; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // The pitch is 100 / 16 = 6 in whole pixels and each band is 7 high, so neighbours share a
        // row.
        EXPECT_EQ(fills[i].rect, (PixelRect{2, 6 * k, 38, 6 * k + 7})) << k;
        EXPECT_EQ(fills[i].color, Ramp()[16 * k]);
        EXPECT_EQ(texts[i].points.front(), (PixelPoint{2, 6 * k}));
        EXPECT_EQ(texts[i].text, ColourScaleLabel(16 * k, ScaleRange{2.0, 4.0}));
        EXPECT_EQ(texts[i].backgroundMode, BackgroundMode::Transparent);
        EXPECT_EQ(texts[i].font, StripFont());
    }
    EXPECT_EQ(texts[1].text, "0.1255");
    EXPECT_EQ(s.count(SurfaceOp::Kind::SetClip), 16u);
    // The last band reaches row 96 (its rectangle is one row taller than the pitch); below it the
    // background stays, as it does in the two-pixel margins.
    EXPECT_EQ(s.pixel(10, 96), Ramp()[240]);
    for (int y = 97; y < 100; ++y)
        EXPECT_EQ(s.pixel(10, y), 0xC0C0C0u) << y;
    // Columns 1 and 38 lie just outside the bands, which cover 2 to 37 because the right edge is
    // exclusive.
    EXPECT_EQ(s.pixel(1, 50), 0xC0C0C0u);
    EXPECT_EQ(s.pixel(38, 50), 0xC0C0C0u);
    // Everything selected is put back.
    EXPECT_EQ(s.backgroundMode(), BackgroundMode::Opaque);
    EXPECT_EQ(s.pen(), Pen::Solid(0x000000, 1));
    EXPECT_EQ(s.font(), Font{});
}

TEST(ColourScale, AreaUnder16PixelsHighDrawsNoBands) {
    // Height / 16 in whole pixels is 0 up to 15, which leaves nothing to paint; at 16 it becomes 1
    // and all bands appear.
    for (int height : {0, 1, 15}) {
        RecordingSurface s(640, 480, 40, 16, 0xC0C0C0);
        PaintColourScale(s, 40, height, Ramp(), ScaleRange{0.0, 1.0});
        EXPECT_EQ(s.count(SurfaceOp::Kind::FillRect), 0u) << height;
        EXPECT_EQ(s.paintedCount(), 0u);
    }
    RecordingSurface s(640, 480, 40, 16, 0xC0C0C0);
    PaintColourScale(s, 40, 16, Ramp(), ScaleRange{0.0, 1.0});
    EXPECT_EQ(s.count(SurfaceOp::Kind::FillRect), 16u);
}
