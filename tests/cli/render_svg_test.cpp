// SPDX-License-Identifier: MIT
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

#include "cli/cli_support.h"
#include "model/kernels.h"

using namespace velkora;
using velkora::test::RunProgram;

namespace {

class RenderSvgTest : public velkora::test::CliFixture {};

FlowModel RankineOval() {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    EXPECT_EQ(AppendSingularity(m.table, Source, -3, 0, 2 * 3.141592653589793), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Source, 3, 0, -2 * 3.141592653589793), AppendResult::Appended);
    return m;
}

/// How often each element occurs in a well-formed XML file; empty when the file is not well formed.
std::map<QString, int> ElementCounts(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    std::map<QString, int> counts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) ++counts[xml.name().toString()];
    }
    if (xml.hasError()) return {};
    return counts;
}

} // namespace

TEST_F(RenderSvgTest, LinePicturesArePathsAndColourPicturesAnImageUnderThem) {
    const std::string flow = Save(RankineOval(), "rankine.xyb");
    struct Case {
        const char* picture;
        bool image;
    };
    for (const Case& c :
         {Case{"trajectory", false}, Case{"vectors", false}, Case{"psi", true}, Case{"bands", true}}) {
        SCOPED_TRACE(c.picture);
        const std::string out = Out((std::string(c.picture) + ".SVG").c_str()); // the suffix in any case
        const auto run = RunProgram({"render", flow, "-o", out, "--picture", c.picture, "--size", "450x300"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.json()["picture"].toString().toStdString(), c.picture);
        const std::map<QString, int> counts = ElementCounts(out);
        ASSERT_EQ(counts.count("svg"), 1u) << "not a well-formed SVG";
        EXPECT_EQ(counts.count("image") == 1 && counts.at("image") == 1, c.image);
        // Axes, arrow tips and symbols are vector shapes in every case; a traced picture adds many paths.
        const int paths = counts.count("path") ? counts.at("path") : 0;
        EXPECT_GE(paths, 4);
        if (std::string(c.picture) == "trajectory") {
            EXPECT_GT(paths, 10);
        }
    }
    // The PNG of the same picture is still a PNG.
    const std::string png = Out("trajectory.png");
    ASSERT_EQ(RunProgram({"render", flow, "-o", png}).exitCode, 0);
    QFile file(QString::fromStdString(png));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
}

TEST_F(RenderSvgTest, AnUnwritableSvgIsAnError) {
    const std::string flow = Save(RankineOval(), "rankine.xyb");
    const auto run = RunProgram({"render", flow, "-o", Out("missing-folder/out.svg")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.empty());
}
