// SPDX-License-Identifier: MIT
#include <QJsonArray>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

#include "cli/cli_support.h"
#include "model/kernels.h"
#include "support/fuzzy.h"
#include "visual/colour_maps.h"
#include "visual/field_grid.h"

using namespace velkora;
using velkora::test::RunProgram;

namespace {

// These tests save small flow models as workfiles, run the program's stagnation and grid commands
// on them, and check exit status, JSON, CSV and stderr. The flows have answers known from theory,
// or answers that the probe command or the library's own sampling functions give for the same
// points. Grid results are therefore held to exact equality, while stagnation points get a small
// tolerance. Several tests leave a model's bounds at their defaults and expect the numbers that
// follow from them.
class StagnationGridTest : public velkora::test::CliFixture {};

// The dipole strength follows from 2 * Pi * U * a^2: with U = 1 and radius a = 2 that is 2 * Pi *
// 4, which puts the stagnation points at x = -2 and x = 2. The append is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value.
FlowModel Cylinder() {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    EXPECT_EQ(AppendSingularity(m.table, Dipole, 0, 0, 2 * Pi * 4), AppendResult::Appended); // radius 2
    return m;
}

/// A flow that mixes every kind, so each quantity has something to sum.
FlowModel Mixed() {
    FlowModel m;
    // With 7 by 5 evenly spaced points these bounds give steps of 2, so samples fall on even
    // coordinates. None of the three singularities sits on one, which keeps every sampled value
    // finite.
    m.bounds = {-6, 6, -4, 4};
    m.uniform = {1.25, 0.3};
    EXPECT_EQ(AppendSingularity(m.table, Source, -2, 0.5, 1.5), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 2, -1, -2.5), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Dipole, 0.5, 2, 3.0), AppendResult::Appended);
    return m;
}

} // namespace

TEST_F(StagnationGridTest, StagnationPrintsTheCylinderEndsInOrder) {
    const auto run = RunProgram({"stagnation", Save(Cylinder(), "cylinder.xyb")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonArray points = run.json()["points"].toArray();
    ASSERT_EQ(points.size(), 2);
    // The points are read by index, so the upstream end must come first.
    EXPECT_NEAR(points[0]["x"].toDouble(), -2.0, 1e-9);
    EXPECT_NEAR(points[1]["x"].toDouble(), 2.0, 1e-9);
    for (const auto& p : points) {
        EXPECT_NEAR(p.toObject()["y"].toDouble(), 0.0, 1e-9);
        EXPECT_LT(p.toObject()["pi"].toDouble(), 1e-20);
    }
}

TEST_F(StagnationGridTest, StagnationOfAFlowWithoutOneIsEmpty) {
    FlowModel m;
    // A vortex with no uniform flow set beside it slows with distance but stops at no finite
    // point. Finding nothing is a valid answer, hence exit 0.
    ASSERT_EQ(AppendSingularity(m.table, Vortex, 1, 1, 2.0), AppendResult::Appended);
    const auto run = RunProgram({"stagnation", Save(m, "vortex.xyb")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.json()["points"].toArray().isEmpty());
}

TEST_F(StagnationGridTest, AFluidAtRestListsNoneAndSaysWhy) {
    FlowModel m;
    // The source is in the table but has zero intensity, so nothing moves and every point is
    // stagnant. No list could hold them all; the reason goes to stderr and the JSON stays valid.
    ASSERT_EQ(AppendSingularity(m.table, Source, 1, 1, 0.0), AppendResult::Appended);
    const std::string flow = Save(m, "rest.xyb");
    const auto run = RunProgram({"stagnation", flow});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.json()["points"].toArray().isEmpty());
    EXPECT_NE(run.err.find("velkora stagnation: " + flow + ": the fluid is at rest"), std::string::npos)
        << run.err;
}

TEST_F(StagnationGridTest, GridValuesAreThoseOfProbe) {
    const std::string path = Save(Mixed(), "mixed.xyb");
    // The order matters: index q ties this array to grids and to expected below, so all three must
    // change together.
    const char* quantities[] = {"phi", "psi", "pi", "u", "v", "speed"};
    QJsonObject grids[6];
    for (int q = 0; q < 6; ++q) {
        const auto run = RunProgram({"grid", path, "--quantity", quantities[q], "--nx", "7", "--ny", "5"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        grids[q] = run.json();
        EXPECT_EQ(grids[q]["quantity"].toString().toStdString(), quantities[q]);
        EXPECT_EQ(grids[q]["nx"].toInt(), 7);
        EXPECT_EQ(grids[q]["ny"].toInt(), 5);
        ASSERT_EQ(grids[q]["values"].toArray().size(), 5);
    }
    const QJsonArray xs = grids[0]["x"].toArray();
    const QJsonArray ys = grids[0]["y"].toArray();
    ASSERT_EQ(xs.size(), 7);
    ASSERT_EQ(ys.size(), 5);
    EXPECT_EQ(xs.first().toDouble(), -6.0);
    EXPECT_EQ(xs.last().toDouble(), 6.0);
    EXPECT_EQ(ys.first().toDouble(), -4.0);
    EXPECT_EQ(ys.last().toDouble(), 4.0);
    // A handful of points, corners and inside, each probed by the program itself.
    const std::pair<int, int> cells[] = {{0, 0}, {6, 4}, {3, 2}, {1, 3}, {5, 1}};
    // Pairs are column then row, but values are stored row first. For example {1, 3} is x = -4, y
    // = 2 and is read as values[3][1].
    for (const auto& [c, r] : cells) {
        SCOPED_TRACE(testing::Message() << c << "," << r);
        const double x = xs[c].toDouble();
        const double y = ys[r].toDouble();
        // Seventeen significant digits bring a double back unchanged through text, so probe
        // evaluates exactly the grid's point.
        const auto probe = RunProgram({"probe", path, QString::number(x, 'g', 17).toStdString(),
                                       QString::number(y, 'g', 17).toStdString()});
        ASSERT_EQ(probe.exitCode, 0) << probe.err;
        const QJsonObject d = probe.json()["display"].toObject();
        ASSERT_EQ(probe.json()["x"].toDouble(), x);
        ASSERT_EQ(probe.json()["y"].toDouble(), y);
        const double u = d["u"].toDouble();
        const double v = d["v"].toDouble();
        // Speed is worked out from u and v with a plain square root; std::hypot may round
        // differently, and the comparison below allows no tolerance.
        const double expected[6] = {d["phi"].toDouble(),     d["psi"].toDouble(), d["pi"].toDouble(), u, v,
                                    std::sqrt(u * u + v * v)};
        for (int q = 0; q < 6; ++q) {
            const double value = grids[q]["values"].toArray()[r].toArray()[c].toDouble();
            EXPECT_TRUE(velkora::test::SameBits(value, expected[q])) << quantities[q] << ": " << value;
        }
    }
}

TEST_F(StagnationGridTest, DefaultGridIsTheColourMapSampling) {
    const FlowModel m = Cylinder();
    const auto run = RunProgram({"grid", Save(m, "cylinder.xyb"), "--quantity", "psi"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without --nx and --ny the command must sample as the colour map does for a 900 by 600 area.
    const ColourMapGrid grid = ColourMapGridFor(m, 900, 600);
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(m.bounds.xmin, grid.dx, m.bounds.xmax, xs);
    SampleAxis(m.bounds.ymin, grid.dy, m.bounds.ymax, ys);
    const QJsonObject j = run.json();
    ASSERT_EQ(j["nx"].toInt(), static_cast<int>(xs.size()));
    ASSERT_EQ(j["ny"].toInt(), static_cast<int>(ys.size()));
    // Different indices for x and y, so that swapped axes would show.
    EXPECT_EQ(j["x"].toArray()[10].toDouble(), xs[10]);
    EXPECT_EQ(j["y"].toArray()[7].toDouble(), ys[7]);
    EXPECT_EQ(j["values"].toArray()[7].toArray()[10].toDouble(),
              StreamFunctionAt(m, xs[10], ys[7], KernelSet::Display));
}

TEST_F(StagnationGridTest, CylinderCsvLoadsWithPythonsCsvModule) {
    // Even counts over bounds symmetric about 0 put no point on the dipole at the origin. An empty
    // cell there would make Python's float() fail.
    const auto run = RunProgram({"grid", Save(Cylinder(), "cylinder.xyb"), "--quantity", "speed", "--nx",
                                 "40", "--ny", "30", "--format", "csv"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string csvPath = Out("cylinder.csv");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it.
    std::ofstream(csvPath, std::ios::binary) << run.out;
    // Header, one row per point with x running fastest, and every cell a float.
    const std::string script = "import csv,sys\n"
                               "rows=list(csv.reader(open(sys.argv[1],newline='')))\n"
                               "body=rows[1:]\n"
                               "vals=[[float(c) for c in r] for r in body]\n"
                               "print(','.join(rows[0]), len(body), {len(r) for r in body}.pop(),"
                               " vals[0][0], vals[1][0] > vals[0][0], vals[40][1] > vals[0][1])\n";
    const std::string scriptPath = Out("shape.py");
    std::ofstream(scriptPath) << script;
    std::FILE* pipe = ::popen(("python3 " + scriptPath + " " + csvPath).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    // The pipe is closed before the read is judged, so the child is always reaped and a Python
    // exception shows up as a non-zero status.
    ASSERT_EQ(::pclose(pipe), 0);
    ASSERT_TRUE(read);
    // 40 * 30 = 1200 rows of 3 cells. Row 1 has moved on in x, and row 40 is the first with the
    // next y.
    EXPECT_EQ(std::string(line), "x,y,value 1200 3 -15.0 True True\n");
}

TEST_F(StagnationGridTest, NonFiniteValuesAreNullOrEmpty) {
    // Only a workfile brings an infinite intensity; the field is then infinite or NaN everywhere.
    FlowModel m;
    ASSERT_EQ(AppendSingularity(m.table, Source, 0, 0, std::numeric_limits<double>::infinity()),
              AppendResult::Appended);
    const std::string path = Save(m, "infinite.xyb");
    const auto json = RunProgram({"grid", path, "--quantity", "u", "--nx", "2", "--ny", "2"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"values\":[[null,null],[null,null]]"), std::string::npos) << json.out;
    EXPECT_TRUE(json.json()["values"].isArray()); // still a valid document
    const auto csv =
        RunProgram({"grid", path, "--quantity", "u", "--nx", "2", "--ny", "2", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    // The comma stays before an empty value, so each row still has three cells.
    EXPECT_EQ(csv.out, "x,y,value\n-15,-10,\n15,-10,\n-15,10,\n15,10,\n");
}

TEST_F(StagnationGridTest, GridRefusesBadArguments) {
    const std::string path = Save(Cylinder(), "cylinder.xyb");
    // Each command has one fault, and the workfile itself exists, so the arguments alone cause the
    // refusal. The 10000 by 10000 case has two valid counts whose product, 100 million points, is
    // too large.
    const std::vector<std::vector<std::string>> bad = {
        {"grid", path},
        {"grid", path, "--quantity", "vorticity"},
        {"grid", path, "--quantity", "pi", "--nx", "0"},
        {"grid", path, "--quantity", "pi", "--ny", "2.5"},
        {"grid", path, "--quantity", "pi", "--format", "xml"},
        {"grid", path, "--quantity", "pi", "--nx", "10000", "--ny", "10000"},
        {"stagnation"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.back());
        const auto run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(run.out.empty());
    }
    // A well-formed command whose file cannot be opened exits with 1, distinct from the usage
    // status 64.
    EXPECT_EQ(RunProgram({"grid", Out("missing.xyb"), "--quantity", "pi"}).exitCode, 1);
    EXPECT_EQ(RunProgram({"stagnation", Out("missing.xyb")}).exitCode, 1);
}
