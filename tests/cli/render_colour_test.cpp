// SPDX-License-Identifier: MIT
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "cli/cli_support.h"

using velkora::test::RunProgram;

namespace {

// Renders colour maps and tells from the pixels which palette the program used. A greyscale
// palette makes every pixel grey, so AllGrey separates it from the coloured default without
// knowing single colours. The fixture points the program at a settings folder of its own, empty at
// the start of each test, so the settings of whoever runs the tests have no influence. A test that
// needs settings writes them there between two runs.
class RenderColourTest : public velkora::test::CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        std::filesystem::create_directories(dir_ / "config");
        // The settings file lives where the environment says; an empty folder means no settings at all.
        ::setenv("VELKORA_CONFIG_DIR", (dir_ / "config").c_str(), 1);
    }
    // The variable belongs to the whole test process, so it is removed here lest later tests hand
    // a deleted folder to their programs.
    void TearDown() override {
        ::unsetenv("VELKORA_CONFIG_DIR");
        CliFixture::TearDown();
    }
};

std::string Source(const std::string& relative) {
    return std::string(VELKORA_SOURCE_DIR) + "/" + relative;
}

/// True when every pixel is a grey (axes included), as a map painted from the grey palette is.
bool AllGrey(const QImage& image) {
    // An image that could not be loaded has no rows and counts as grey, which is why the first
    // test asserts the size before it relies on this.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() != c.green() || c.green() != c.blue()) return false;
        }
    return true;
}

} // namespace

TEST_F(RenderColourTest, MapsPaintWithTheChosenPaletteAndReportTheirRange) {
    const std::string png = Out("psi.png");
    const auto run = RunProgram({"render", Source("dist/XYB/uniform.xyb"), "-o", png, "--picture", "psi",
                                 "--size", "640x480", "--palette", Source("dist/PAL/Greyscal.pal")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.json()["picture"].toString(), "psi");
    EXPECT_TRUE(run.json()["completed"].toBool());
    ASSERT_TRUE(run.json().contains("scale"));
    // PSI of a uniform flow along x is U y: the range pass starts at the bottom edge.
    EXPECT_EQ(run.json()["scale"].toObject()["low"].toDouble(), -10.0);
    // The top edge is y = 10, where PSI would be 10. The range pass samples upwards and ends short
    // of that edge, so the highest value stays below it.
    EXPECT_LT(run.json()["scale"].toObject()["high"].toDouble(), 10.0);
    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(640, 480));
    EXPECT_TRUE(AllGrey(image));
    // A map filled with one grey would pass AllGrey too; two heights in the same column must
    // differ.
    EXPECT_NE(image.pixelColor(100, 100), image.pixelColor(100, 400)) << "the field varies upwards";

    const auto bands = RunProgram({"render", Source("dist/XYB/Rankine.xyb"), "-o", png, "--picture", "bands",
                                   "--palette", Source("dist/PAL/Greyscal.pal")});
    ASSERT_EQ(bands.exitCode, 0) << bands.err;
    EXPECT_TRUE(bands.json()["completed"].toBool());
    // Bands report no range, so the key is absent rather than zero.
    EXPECT_FALSE(bands.json().contains("scale"));
}

TEST_F(RenderColourTest, DefaultPaletteComesFromTheSettingsOrTheDistribution) {
    const std::string png = Out("phi.png");
    // No settings file: the distribution's PAL/SYSTEM.PAL, shipped as System.pal, is found.
    const auto plain = RunProgram({"render", Source("dist/XYB/uniform.xyb"), "-o", png, "--picture", "phi"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // An unreadable picture would count as grey, so this also fails when no image was written.
    EXPECT_FALSE(AllGrey(QImage(QString::fromStdString(png))));

    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before the program starts. The file name is in capitals here but in mixed case in the test
    // above; both spellings must lead to a grey palette.
    std::ofstream(dir_ / "config" / "VELKORA.INI")
        << "[PALETTE]\ndefaultPal=" << Source("dist/PAL/GREYSCAL.PAL") << "\n";
    // The same arguments as before, without --palette, so only the settings file can account for a
    // change of colours.
    const auto grey = RunProgram({"render", Source("dist/XYB/uniform.xyb"), "-o", png, "--picture", "phi"});
    ASSERT_EQ(grey.exitCode, 0) << grey.err;
    EXPECT_TRUE(AllGrey(QImage(QString::fromStdString(png))));
}

TEST_F(RenderColourTest, PaletteProblems) {
    const std::string png = Out("x.png");
    // A palette that cannot be opened is an error and ends the run with 1, unlike the short one
    // below, which is only reported.
    const auto missing = RunProgram({"render", Source("dist/XYB/uniform.xyb"), "-o", png, "--picture",
                                     "pressure", "--palette", Out("none.pal")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Error opening File..."), std::string::npos) << missing.err;

    // 1000 bytes are too few for the 256 entries the program wants to read. It reports that on
    // standard error, still paints and exits with 0.
    std::ofstream(Out("short.pal"), std::ios::binary) << std::string(1000, '\x40');
    const auto shortFile = RunProgram({"render", Source("dist/XYB/uniform.xyb"), "-o", png, "--picture",
                                       "psi", "--palette", Out("short.pal")});
    EXPECT_EQ(shortFile.exitCode, 0) << "painted with what was read";
    EXPECT_NE(shortFile.err.find("Error reading 256 Entries in the Palette..."), std::string::npos)
        << shortFile.err;
}
