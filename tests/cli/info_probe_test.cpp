// SPDX-License-Identifier: MIT
#include <QJsonArray>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "cli/cli_support.h"
#include "model/kernels.h"
#include "model/workfile.h"
#include "support/recording_services.h"

using namespace velkora;
using velkora::test::RunProgram;

namespace {

// Saves a known flow with the program's own writer, runs the info and probe commands on it as
// child processes, and compares the JSON they print with the model in memory or with values from
// the linked kernel functions. Numbers are compared for exact equality, so a digit lost in saving
// or printing fails a test. The failure tests look at the exit code, and those that capture the
// streams also expect a message on stderr and nothing on stdout.
class CliTest : public velkora::test::CliFixture {};

// The values differ from one another so that swapped fields show up, and 1/3 has no finite decimal
// form, which tests the printed precision. Failures here are reported with EXPECT because ASSERT
// cannot be used in a function that returns a value.
FlowModel SampleFlow() {
    FlowModel m;
    m.bounds = {-12, 12, -6, 6};
    m.uniform = {1.25, 0.5235987755982988};
    m.plot = {0.1, 1.5, 0.75};
    m.coreRadius = 0.2;
    m.drawOptions = {1, 0, 0, 1, 1};
    m.drawColors.flowLines = 0x0000AA;
    EXPECT_EQ(AppendSingularity(m.table, Source, -2, 0.1, 1.0 / 3.0), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Vortex, 3, -1, -2.5), AppendResult::Appended);
    EXPECT_EQ(AppendSingularity(m.table, Dipole, 0.0001, 4, 7), AppendResult::Appended);
    return m;
}

} // namespace

TEST_F(CliTest, InfoPrintsTheSavedValues) {
    const FlowModel m = SampleFlow();
    const auto run = RunProgram({"info", Save(m, "sample.xyb")});
    // Stops here on failure: output that is not JSON would parse to an empty object, whose fields
    // all read as 0.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject j = run.json();
    EXPECT_EQ(j["bounds"]["xmin"].toDouble(), -12.0);
    EXPECT_EQ(j["bounds"]["ymax"].toDouble(), 6.0);
    EXPECT_EQ(j["uniform"]["speed"].toDouble(), 1.25);
    EXPECT_EQ(j["uniform"]["angle"].toDouble(), m.uniform.angle); // 17 digits read back exactly
    EXPECT_EQ(j["plot"]["dt"].toDouble(), 0.1);
    EXPECT_EQ(j["plot"]["dy"].toDouble(), 0.75);
    EXPECT_EQ(j["coreRadius"].toDouble(), 0.2);
    EXPECT_EQ(j["drawOptions"]["rightToLeft"].toInt(), 0);
    EXPECT_EQ(j["drawOptions"]["bottomToTop"].toInt(), 1);
    EXPECT_EQ(j["colors"]["flowLines"].toInt(), 0xAA);
    // SampleFlow sets only the flowLines colour, so this one is the model's default after a save
    // and a load.
    EXPECT_EQ(j["colors"]["aroundSingularity"].toInt(), 0xFF0000);
    const QJsonArray s = j["singularities"].toArray();
    ASSERT_EQ(s.size(), 3);
    // The kinds follow the order of appending: source 301, vortex 302, dipole 303. Entry 1 is thus
    // the vortex at (3, -1) with intensity -2.5.
    const int kinds[] = {301, 302, 303};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i]["kind"].toInt(), kinds[i]);
        EXPECT_EQ(s[i]["x"].toDouble(), m.table[i].x);
        EXPECT_EQ(s[i]["y"].toDouble(), m.table[i].y);
        EXPECT_EQ(s[i]["intensity"].toDouble(), m.table[i].intensity);
    }
}

TEST_F(CliTest, ProbeGivesBothKernelSets) {
    const FlowModel m = SampleFlow();
    const std::string path = Save(m, "probe.xyb");
    // Negative coordinates are numbers, not options; the point lies inside the source's PSI cut-off.
    const double x = -2.1;
    const double y = 0.05;
    // The texts must spell the same numbers as x and y above, since the expected values are
    // computed from those doubles.
    const auto run = RunProgram({"probe", path, "-2.1", "0.05"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject j = run.json();
    EXPECT_EQ(j["x"].toDouble(), x);
    const Velocity d = VelocityAt(m, x, y, KernelSet::Display);
    EXPECT_EQ(j["display"]["u"].toDouble(), d.u);
    EXPECT_EQ(j["display"]["v"].toDouble(), d.v);
    EXPECT_EQ(j["display"]["psi"].toDouble(), StreamFunctionAt(m, x, y, KernelSet::Display));
    EXPECT_EQ(j["probe"]["psi"].toDouble(), StreamFunctionAt(m, x, y, KernelSet::Probe));
    EXPECT_EQ(j["probe"]["phi"].toDouble(), PotentialAt(m, x, y, KernelSet::Probe));
    EXPECT_EQ(j["probe"]["pi"].toDouble(), PressureAt(m, x, y, KernelSet::Probe));
    // Shows that the two sets are really computed apart. It relies on the chosen point, about 0.11
    // from the source at (-2, 0.1).
    EXPECT_NE(j["display"]["psi"].toDouble(), j["probe"]["psi"].toDouble());
}

// Exit code 1 stands for a file that cannot be opened, 2 for one that opens but is no workfile,
// and 64 for a faulty command line. A number must be valid to its last character, so "0x" is
// refused although it starts with a digit.
TEST_F(CliTest, ExitCodesForBadInput) {
    const std::string notWorkfile = (dir_ / "notes.txt").string();
    std::ofstream(notWorkfile) << "not a flow\n";
    const std::string good = Save(SampleFlow(), "good.xyb");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* stderrHas;
    } cases[] = {
        {{"info", (dir_ / "missing.xyb").string()}, 1, "velkora info: cannot open"},
        {{"info", notWorkfile}, 2, "Unknown File Type ..."},
        {{"probe", notWorkfile, "0", "0"}, 2, "Unknown File Type ..."},
        {{"probe", good, "1"}, 64, "usage"},
        {{"probe", good, "x", "1"}, 64, "X expects a number, not 'x'"},
        {{"probe", good, "1", "0x"}, 64, "Y expects a number, not '0x'"},
        {{"probe", good, "1e999", "1"}, 64, "X: '1e999' is too large"},
        {{"info"}, 64, "usage"},
        {{"info", good, "--bogus"}, 64, "unknown option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const auto run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST_F(CliTest, TinyNumbersAreNumbers) {
    // 1e-310 lies below the normal range (a subnormal real) and 1e-400 rounds to 0: both read as the real
    // nearest to what was typed, so neither is a mistake.
    const std::string good = Save(SampleFlow(), "good.xyb");
    // strtod can report a range error for underflow as well as for overflow, so a parser that took
    // each such error for "too large" would fail here.
    for (const char* text : {"1e-310", "-1e-310", "1e-400", "4.9e-324"}) {
        const auto run = RunProgram({"probe", good, text, "0"});
        ASSERT_EQ(run.exitCode, 0) << text << ": " << run.err;
        EXPECT_EQ(run.json()["x"].toDouble(), std::strtod(text, nullptr)) << text;
    }
}

TEST_F(CliTest, AResultThatCannotBeWrittenIsAFailure) {
    const std::string good = Save(SampleFlow(), "good.xyb");
    // A shell is needed for the redirection, as RunProgram captures stdout through a pipe. Writes
    // to /dev/full fail for lack of space, possibly only when buffered output is flushed, and the
    // exit code has to reflect that too.
    const std::string command = std::string(VELKORA_PROGRAM) + " info '" + good + "' > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}
