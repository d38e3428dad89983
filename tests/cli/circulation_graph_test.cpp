// SPDX-License-Identifier: MIT
#include <QJsonArray>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include "analysis/circulation.h"
#include "analysis/graph_mode.h"
#include "cli/cli_support.h"
#include "model/kernels.h"
#include "model/workfile.h"
#include "support/recording_services.h"

using namespace velkora;
using velkora::test::RunProgram;

namespace {

// Gives these tests their own suite name. The fixture supplies Save, which writes a model to a
// file and returns its path, and the directory dir_.
class AnalysisCliTest : public velkora::test::CliFixture {};

/// A vortex of strength 2 in a uniform flow, with a source outside the contours used below.
FlowModel VortexFlow() {
    FlowModel m;
    m.uniform = {1.0, 0.25};
    // EXPECT_ and not ASSERT_: ASSERT_ leaves with a plain return, which does not compile in a
    // function that returns a value.
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 0.5, -0.5, 2.0), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Source, 8.0, 3.0, 1.5), AppendResult::Appended);
    return m;
}

} // namespace

// Around the vortex the rectangle gives minus its strength and the ellipse plus its strength. The
// uniform flow and the source outside add nothing around a closed contour, so a contour that
// misses the vortex gives 0.
TEST_F(AnalysisCliTest, CirculationAroundAVortex) {
    const FlowModel m = VortexFlow();
    const std::string path = Save(m, "vortex.xyb");
    struct Case {
        std::vector<std::string> args;
        double expected;
        double tolerance;
    } cases[] = {
        {{"--rect", "-2", "-3", "3", "2"}, -2.0, 0.02},
        {{"--rect", "3", "2", "-2", "-3"}, -2.0, 0.02}, // the other pair of corners
        {{"--rect", "-2", "-3", "3", "2", "--ellipse"}, 2.0, 0.02},
        {{"--rect", "1", "1", "4", "4"}, 0.0, 0.02},                           // nothing inside
        {{"--rect", "-2", "-3", "3", "2", "--points", "1000000"}, -2.0, 0.02}, // the largest count
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"circulation", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProgram(args);
        // Stops here if the program failed, since there would be no result to read, and prints its
        // error text instead.
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NEAR(run.json()["circulation"].toDouble(), c.expected, c.tolerance);
    }
    // Exactly the walk the mouse tool makes, for a chosen point count.
    const auto coarse = RunProgram({"circulation", path, "--rect", "-2", "-3", "3", "2", "--points", "10"});
    ASSERT_EQ(coarse.exitCode, 0) << coarse.err;
    // Makes the same calculation directly through the library, as the reference for the program's
    // output.
    const auto expected = ContourCirculation(m, ContourBoxFromCorners(-2, -3, 3, 2), RectangularContour, 10);
    ASSERT_TRUE(expected.has_value());
    // Compared for exact equality, so the number must pass through the JSON text without losing
    // digits.
    EXPECT_EQ(coarse.json()["circulation"].toDouble(), *expected);
    // Ten points are too few for a close result. An error above 0.05, where the runs above allow
    // 0.02, shows that --points really reached the calculation and was not replaced by the
    // default.
    EXPECT_GT(std::fabs(*expected + 2.0), 0.05);
}

// Runs the program once per quantity and compares its points with SampleGraph for the same line,
// which is given from right to left.
TEST_F(AnalysisCliTest, GraphSamplesTheLine) {
    const FlowModel m = VortexFlow();
    const std::string path = Save(m, "graph.xyb");
    const struct {
        const char* name;
        GraphQuantity quantity;
    } quantities[] = {{"across", GraphQuantity::Across},
                      {"phi", GraphQuantity::Potential},
                      {"psi", GraphQuantity::StreamFunction},
                      {"pi", GraphQuantity::Pressure}};
    for (const auto& q : quantities) {
        SCOPED_TRACE(q.name);
        const auto run = RunProgram({"graph", path, "--line", "4", "-1", "-6", "2", "--quantity", q.name});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject j = run.json();
        const auto table = SampleGraph(m, q.quantity, 4, -1, -6, 2);
        ASSERT_TRUE(table.has_value());
        const QJsonArray points = j["points"].toArray();
        // Must stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(static_cast<std::size_t>(points.size()), table->samples.size());
        EXPECT_TRUE(points.size() == 100 || points.size() == 101);
        EXPECT_EQ(points[0]["x"].toDouble(), -6.0); // from the smaller x, whichever end came first
        for (qsizetype i = 0; i < points.size(); ++i) {
            const GraphSample& s = table->samples[static_cast<std::size_t>(i)];
            // Exact equality again: the program has to print the samples as they are, without
            // rounding.
            EXPECT_EQ(points[i]["x"].toDouble(), s.x);
            EXPECT_EQ(points[i]["y"].toDouble(), s.y);
            EXPECT_EQ(points[i]["value"].toDouble(), s.value);
        }
        EXPECT_EQ(j["min"].toDouble(), table->min);
        EXPECT_EQ(j["max"].toDouble(), table->max);
    }
    // An empty table: graph mode draws nothing, so there is nothing to list.
    FlowModel uniformOnly;
    // A uniform flow alone leaves the table of singularities empty. That is not an error: the
    // program exits with 0, gives null as the minimum and lists no points.
    uniformOnly.uniform = {1.0, 0.0};
    const auto empty = RunProgram(
        {"graph", Save(uniformOnly, "uniform.xyb"), "--line", "-1", "0", "1", "0", "--quantity", "pi"});
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_TRUE(empty.json()["min"].isNull());
    EXPECT_TRUE(empty.json()["points"].toArray().isEmpty());
}

// Arguments that are refused end with exit code 64, a workfile that cannot be opened with 1. The
// point counts include 1000001, the first value above the limit, and 2147483647, which fits an int
// but is still too large.
TEST_F(AnalysisCliTest, RefusedArguments) {
    // A file that does load, so that in the rows using it the failure can only come from the
    // arguments.
    const std::string good = Save(VortexFlow(), "good.xyb");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Part of the message, not the whole of it, so the wording around it may change.
        const char* stderrHas;
    } cases[] = {
        {{"circulation", good}, 64, "usage"},
        {{"circulation", good, "--rect", "0", "0", "1"}, 64, "--rect"},
        {{"circulation", good, "--rect", "0", "0", "1", "nan"}, 64, "finite"},
        {{"circulation", good, "--rect", "1", "-2", "1", "2"}, 64, "zero width"},
        {{"circulation", good, "--rect", "-1", "2", "1", "2"}, 64, "zero width or zero height"},
        {{"circulation", good, "--rect", "-1", "-1", "1", "1", "--points", "0"}, 64, "--points"},
        {{"circulation", good, "--rect", "-1", "-1", "1", "1", "--points", "-5"}, 64, "--points"},
        {{"circulation", good, "--rect", "-1", "-1", "1", "1", "--points", "many"}, 64, "--points"},
        {{"circulation", good, "--rect", "-1", "-1", "1", "1", "--points", "2147483647"},
         64,
         "--points must be"},
        {{"circulation", good, "--rect", "-1", "-1", "1", "1", "--points", "1000001"}, 64, "1000000"},
        {{"circulation", good, "--rect", "-1", "-1", "one", "1"},
         64,
         "--rect X1 expects a number, not 'one'"},
        {{"graph", good, "--line", "0", "0", "1", "1e999", "--quantity", "phi"}, 64, "--line Y2: '1e999'"},
        {{"circulation", (dir_ / "missing.xyb").string(), "--rect", "-1", "-1", "1", "1"},
         1,
         "velkora circulation: cannot open"},
        {{"graph", good, "--line", "0", "0", "1", "1"}, 64, "usage"},
        {{"graph", good, "--line", "0", "0", "1", "1", "--quantity", "speed"}, 64, "--quantity"},
        {{"graph", good, "--line", "2", "3", "2", "3", "--quantity", "phi"}, 64, "length 0"},
        {{"graph", good, "--line", "0", "inf", "1", "1", "--quantity", "phi"}, 64, "finite"},
    };
    for (const Case& c : cases) {
        // Names the command and its number of arguments in a failure report. Several rows share
        // both, so the printed error text is needed to tell them apart.
        SCOPED_TRACE(c.args[0] + " " + std::to_string(c.args.size()));
        const auto run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        // A refused run must leave standard output empty, so a script reading it never gets part
        // of a result.
        EXPECT_TRUE(run.out.empty());
    }
}
