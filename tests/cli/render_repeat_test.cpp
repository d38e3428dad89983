// SPDX-License-Identifier: MIT
#include <QImage>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "cli/cli_support.h"

using velkora::test::RunProgram;

namespace {

// Checks that --repeat draws a picture several times, reports a time and leaves the same result as
// drawing it once. Each picture is rendered by two runs whose arguments differ only in the output
// file and the repeat count, and the two PNG files are then compared. The second test covers
// counts that are refused and the SVG output, where repeating depends on the kind of picture.
class RenderRepeatTest : public velkora::test::CliFixture {};

std::string Sample(const char* name) {
    return std::string(VELKORA_SOURCE_DIR) + "/dist/XYB/" + name;
}

} // namespace

TEST_F(RenderRepeatTest, RepeatedPicturesReportTheirTimeAndLeaveTheLastPictureInTheFile) {
    for (const char* picture : {"trajectory", "psi", "bands"}) {
        // Two names, because both pictures must still exist for the comparison at the end.
        const std::string once = Out((std::string("once-") + picture + ".png").c_str());
        const std::string thrice = Out((std::string("thrice-") + picture + ".png").c_str());
        // Shared by both runs. The emitted particle adds a trail, so traces left over from an
        // earlier pass would show as well.
        const std::vector<std::string> common = {"--picture", picture, "--size", "320x200", "--emit", "-5,1"};
        std::vector<std::string> single = {"render", Sample("Rankine.xyb"), "-o", once};
        single.insert(single.end(), common.begin(), common.end());
        std::vector<std::string> repeated = {"render", Sample("Rankine.xyb"), "-o", thrice, "--repeat", "3"};
        repeated.insert(repeated.end(), common.begin(), common.end());

        const auto first = RunProgram(single);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_FALSE(first.json().contains("ms")) << "the time is reported only when asked for";
        const auto run = RunProgram(repeated);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(run.json()["completed"].toBool()) << picture;
        ASSERT_TRUE(run.json()["ms"].isDouble()) << picture;
        EXPECT_GT(run.json()["ms"].toDouble(), 0.0) << picture;
        // Only psi has a scale here; for the other two a missing value is compared with a missing
        // value, so neither run may add one.
        EXPECT_EQ(run.json()["scale"], first.json()["scale"]) << picture;
        // Every pass starts from the opened window, so the last one is the single picture, pixel for pixel.
        EXPECT_EQ(QImage(QString::fromStdString(thrice)), QImage(QString::fromStdString(once))) << picture;
    }
}

TEST_F(RenderRepeatTest, RepeatCountsOutsideTheRangeAreRefused) {
    const std::string png = Out("r.png");
    // Zero and a negative count lie below the range and 10001 above it; 1.5 and ten are not whole
    // numbers. All end as usage errors with 64.
    for (const char* n : {"0", "-2", "1.5", "ten", "10001"}) {
        const auto run = RunProgram({"render", Sample("Rankine.xyb"), "-o", png, "--repeat", n});
        EXPECT_EQ(run.exitCode, 64) << n;
        EXPECT_NE(run.err.find("--repeat"), std::string::npos) << run.err;
    }
    // An SVG keeps every path of a line picture, so it can hold one picture only; a colour map is an image.
    EXPECT_EQ(RunProgram({"render", Sample("Rankine.xyb"), "-o", Out("r.svg"), "--repeat", "2"}).exitCode,
              64);
    // The same request as the refused one but for the picture, so the refusal hangs on the kind of
    // picture and not on the file suffix.
    const auto map = RunProgram(
        {"render", Sample("Rankine.xyb"), "-o", Out("m.svg"), "--picture", "phi", "--repeat", "2"});
    EXPECT_EQ(map.exitCode, 0) << map.err;
    EXPECT_TRUE(map.json()["ms"].isDouble());
}
