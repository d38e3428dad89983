// SPDX-License-Identifier: MIT
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <vector>

#include "palette/distribution_palettes.h"
#include "palette/palette_file.h"

using namespace velkora;
namespace fs = std::filesystem;

// The committed files in dist/PAL are what the generator makes; a changed design must be regenerated
// (build/make_palettes dist/PAL) and committed with it.
TEST(DistributionPalettes, CommittedFilesAreTheGeneratedOnes) {
    // The names the generator returns are collected in a set and compared with this one at the
    // end, so a palette that is added, renamed or dropped fails the test until the list follows.
    const std::set<std::string> expected{
        "Classic.pal", "Crazy.pal",  "Crazy1.pal", "Vkpal1.pal", "Glc2.pal",    "Glc3.pal",    "Greyscal.pal",
        "Invgray.pal", "Jungle.pal", "Normal.pal", "Ocean.pal",  "Rainbow.pal", "Redblue.pal", "System.pal"};
    std::set<std::string> names;
    const fs::path dir = fs::path(VELKORA_SOURCE_DIR) / "dist" / "PAL";
    const fs::path temp = fs::temp_directory_path() / "velkora-generated.pal";
    for (const DistributionPalette& p : DistributionPalettes()) {
        names.insert(std::string(p.fileName));
        const ColorPalette colours = p.make();
        for (ColorRef c : colours.entries)
            ASSERT_EQ(c >> 24, 0u) << p.fileName;
        // The generated palette goes through the real writer before the comparison, so the file
        // format is checked byte for byte along with the colours.
        ASSERT_EQ(WritePaletteFile(temp, colours), PaletteFileStatus::Ok);
        std::ifstream a(temp, std::ios::binary);
        std::ifstream b(dir / std::string(p.fileName), std::ios::binary);
        ASSERT_TRUE(b) << p.fileName << " is missing from dist/PAL";
        const std::vector<char> generated{std::istreambuf_iterator<char>(a), {}};
        const std::vector<char> committed{std::istreambuf_iterator<char>(b), {}};
        EXPECT_EQ(generated, committed) << p.fileName;
    }
    fs::remove(temp);
    EXPECT_EQ(names, expected);
}

namespace {

// Gives the relative luminance, from 0 for black to 1 for white; the three weights add up to 1.
// The channels must be made linear first, because sRGB values do not add up as light.
double Luminance(ColorRef c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(RedOf(c)) + 0.7152 * lin(GreenOf(c)) + 0.0722 * lin(BlueOf(c));
}

} // namespace

// The default palette must read as an order: lightness rises with the entry, in even steps.
TEST(DistributionPalettes, SystemPaletteGetsEvenlyLighter) {
    const ColorPalette p = MakeSystemPalette();
    std::vector<double> lightness;
    // The cube root turns luminance into a rough measure of perceived lightness, so equal
    // differences look about equal.
    for (ColorRef c : p.entries)
        lightness.push_back(std::cbrt(Luminance(c)));
    // The small tolerance lets through dips that come from rounding channels to whole numbers.
    for (std::size_t i = 1; i < lightness.size(); ++i)
        ASSERT_GE(lightness[i], lightness[i - 1] - 1e-3) << i;
    const double span = lightness.back() - lightness.front();
    EXPECT_GT(span, 0.5);
    // Sixteen entries should cover 16/255 of the span, about 6.3 percent; each step may be off by
    // 3 percent of the span.
    for (std::size_t i = 16; i < lightness.size(); i += 16) {
        const double step = lightness[i] - lightness[i - 16];
        EXPECT_NEAR(step, span * 16.0 / 255.0, span * 0.03) << i;
    }
}
