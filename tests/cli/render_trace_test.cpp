// SPDX-License-Identifier: MIT
#include <QImage>
#include <QJsonArray>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "cli/cli_support.h"
#include "model/workfile.h"
#include "support/recording_services.h"
#include "view/view_transform.h"

using namespace velkora;
using velkora::test::RunProgram;

namespace {

// Runs the trace and render commands on small flows and checks their numbers against their
// pictures. Flows are built in memory and saved as workfiles, or taken from the samples, and the
// program reads them like any user's file. To compare the two commands, a test repeats the
// program's view fitting with FitView and looks up traced world points in the PNG. Exit codes are
// part of the contract: 64 for wrong arguments, 1 for a file that cannot be read or written.
class RenderTraceTest : public velkora::test::CliFixture {};

FlowModel Uniform() {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    return m;
}

std::string Sample(const char* name) {
    return std::string(VELKORA_SOURCE_DIR) + "/dist/XYB/" + name;
}

} // namespace

TEST_F(RenderTraceTest, TraceListsTheDrawnPointsAndWhyItEnded) {
    const std::string uniform = Save(Uniform(), "uniform.xyb");
    // A source of negative strength is a sink. The particle from (-5, 0) lies straight upstream of
    // it, so the flow carries it in and the trace ends as captured.
    FlowModel sinkFlow = Uniform();
    (void)AppendSingularity(sinkFlow.table, Source, 0.0, 0.0, -10.0);
    const std::string sink = Save(sinkFlow, "sink.xyb");

    // With steps of 0.2, the start at -14.85 gives points from -14.65 to 15.35, which are 151. The
    // start at 14.85 gives 15.05, 15.25 and 15.45, and from 15.45 the next would be 15.65, so none
    // is listed. The limit for leaving thus lies between 15.45 and 15.55, a little outside the
    // edge at 15.
    const struct {
        std::vector<std::string> args;
        const char* end;
        int points; // -1: not checked
    } cases[] = {
        {{"trace", uniform, "-14.85", "0", "--mode", "2"}, "left", 151},
        {{"trace", uniform, "14.85", "-3"}, "left", 3},
        {{"trace", uniform, "15.45", "0"}, "left", 0},
        {{"trace", sink, "-5", "0"}, "captured", -1},
        {{"trace", Sample("Dipole.xyb"), "-12", "4"}, "left", -1},
    };
    for (const auto& c : cases) {
        const auto run = RunProgram(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject j = run.json();
        EXPECT_EQ(j["end"].toString().toStdString(), c.end) << c.args[2];
        const QJsonArray points = j["points"].toArray();
        if (c.points >= 0) {
            EXPECT_EQ(points.size(), c.points) << c.args[2];
        }
        // For the cases with -1 the number is open, but at least one point must be there.
        EXPECT_FALSE(points.isEmpty() && c.points != 0);
    }
    const auto run = RunProgram({"trace", uniform, "-14.85", "0", "--mode", "2"});
    const QJsonArray first = run.json()["points"].toArray()[0].toArray();
    EXPECT_DOUBLE_EQ(first[0].toDouble(), -14.65); // one step downstream: the start itself is not drawn
    EXPECT_EQ(first[1].toDouble(), 0.0);

    // One coordinate is missing here and the mode is out of range in the next line, both usage
    // errors. The missing workfile after them is well-formed usage that fails at run time, hence
    // 1.
    EXPECT_EQ(RunProgram({"trace", uniform, "1"}).exitCode, 64);
    EXPECT_EQ(RunProgram({"trace", uniform, "1", "2", "--mode", "4"}).exitCode, 64);
    EXPECT_EQ(RunProgram({"trace", Out("missing.xyb"), "1", "2"}).exitCode, 1);
}

TEST_F(RenderTraceTest, AnEmittedParticleIsDrawnThroughTheTracedPoints) {
    FlowModel m;
    m.uniform = {1.0, 0.3};
    m.drawOptions = {0, 0, 0, 0, 0}; // "Go" draws nothing, so every red pixel is the emitted particle's
    (void)AppendSingularity(m.table, Source, 2.0, 3.0, 4.0);
    const std::string path = Save(m, "emit.xyb");
    const std::string png = Out("emit.png");
    const auto render = RunProgram({"render", path, "-o", png, "--emit", "-10,-2.5"});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const auto trace = RunProgram({"trace", path, "-10", "-2.5"});
    ASSERT_EQ(trace.exitCode, 0);
    const QJsonArray points = trace.json()["points"].toArray();
    // Enough points that the allowance of five at the end of the test cannot hide a wrong path.
    ASSERT_GT(points.size(), 20);

    const QImage image(QString::fromStdString(png));
    ASSERT_EQ(image.size(), QSize(900, 600));
    ViewTransform view;
    ViewBounds bounds;
    // No --size was given, so the default window of 900 x 600 must be fitted here, with the same
    // world bounds the program uses. Any other size or bounds would look up the wrong pixels.
    FitView(view, bounds, 900, 600, -15, -10, 15, 10);
    int red = 0;
    // Every vertex but the last is a drawn pixel (a line leaves out its end pixel).
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QJsonArray p = points[i].toArray();
        const int x = WorldToWindowX(view, p[0].toDouble());
        const int y = WorldToWindowY(view, p[1].toDouble());
        // The trace goes on a little beyond the edge, so its last points can have no pixel.
        if (x < 0 || y < 0 || x >= 900 || y >= 600) continue;
        if (image.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
    }
    // The allowance of five also takes in the last vertex, which the loop leaves out, and the
    // points outside the window.
    EXPECT_GE(red, points.size() - 5); // where it crosses the axes and passes the symbol they cover it
}

TEST_F(RenderTraceTest, RenderDrawsThePicturesAndReportsThem) {
    const std::string png = Out("out.png");
    {
        const auto run = RunProgram({"render", Sample("Rankine.xyb"), "-o", png, "--size", "640x400"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.json()["picture"].toString(), "trajectory");
        EXPECT_TRUE(run.json()["completed"].toBool());
        EXPECT_FALSE(run.json().contains("scale"));
        const QImage image(QString::fromStdString(png));
        ASSERT_EQ(image.size(), QSize(640, 400));
        // The source's red square sits at (-3, 0), the sink's green ring at (3, 0), white in their middles.
        ViewTransform view;
        ViewBounds bounds;
        // Fitted anew for 640 x 400, as the pixel positions depend on the window size.
        FitView(view, bounds, 640, 400, -15, -10, 15, 10);
        const int source = WorldToWindowX(view, -3.0);
        const int sink = WorldToWindowX(view, 3.0);
        const int axis = WorldToWindowY(view, 0.0);
        // A corner of the square, three pixels left of and above its centre. The ring has no paint
        // in its corners, so it is probed on its left side instead.
        EXPECT_EQ(image.pixelColor(source - 3, axis - 3), QColor(255, 0, 0));
        // This pixel lies on the X axis; white here shows that the symbol covers the axis line.
        EXPECT_EQ(image.pixelColor(source, axis), QColor(255, 255, 255));
        EXPECT_EQ(image.pixelColor(sink - 3, axis), QColor(0, 255, 0));
        EXPECT_EQ(image.pixelColor(sink, axis), QColor(255, 255, 255));
    }
    {
        const auto run = RunProgram({"render", Sample("Dipole.xyb"), "-o", png, "--picture", "vectors",
                                     "--square", "-12,5", "--device", "1920x1080"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.json()["picture"].toString(), "vectors");
        EXPECT_TRUE(run.json()["completed"].toBool());
        const QImage image(QString::fromStdString(png));
        int blue = 0;
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) == QColor(0, 0, 255)) ++blue;
                // The flow square starts at y = 5, above the axis, so only the upper 300 rows are
                // searched for its trail.
                if (image.pixelColor(x, y) == QColor(255, 0, 0) && y < 300) ++red;
            }
        EXPECT_GT(blue, 2000); // 26 x 16 arrows less the ones near the dipole
        EXPECT_GT(red, 100);   // the squares' trail in the upper half
    }
    {
        // An empty flow is no failure: the exit code stays 0, while completed is false and the
        // reason goes to standard error.
        FlowModel still; // nothing to draw: "Go" would refuse, so the picture shows only the axes
        const auto run = RunProgram({"render", Save(still, "still.xyb"), "-o", png});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_FALSE(run.json()["completed"].toBool());
        EXPECT_NE(run.err.find("Nothing to do"), std::string::npos);
    }
    // Without -o there is nowhere to write. Like the unknown picture and the half coordinate
    // below, that is refused as wrong usage.
    EXPECT_EQ(RunProgram({"render", Sample("uniform.xyb")}).exitCode, 64);
    EXPECT_EQ(RunProgram({"render", Sample("uniform.xyb"), "-o", png, "--picture", "smoke"}).exitCode, 64);
    EXPECT_EQ(RunProgram({"render", Sample("uniform.xyb"), "-o", png, "--emit", "3"}).exitCode, 64);
    EXPECT_EQ(RunProgram({"render", Out("missing.xyb"), "-o", png}).exitCode, 1);
}

TEST_F(RenderTraceTest, HostileFlowsRenderEveryPictureAndEnd) {
    // The flows of workfiles no dialog would write: each picture with a particle and a flow square must
    // end and be written (a run that hangs is killed and fails).
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Each hostile flow starts from the same ordinary one, a uniform stream with a source, a
    // vortex and a dipole, and `change` then spoils only the values named in its case. A failure
    // therefore points to those values.
    auto flow = [](auto change) {
        FlowModel m = Uniform();
        (void)AppendSingularity(m.table, Source, 3.0, 2.0, 10.0);
        (void)AppendSingularity(m.table, Vortex, -4.0, -3.0, 5.0);
        (void)AppendSingularity(m.table, Dipole, 5.0, -5.0, 2.0);
        change(m);
        return m;
    };
    // 1e308 is still a finite number, so a check for infinity lets it through, yet doubling it
    // overflows, since the largest double is about 1.8e308.
    const struct {
        const char* name;
        FlowModel model;
    } flows[] = {
        {"u-inf.xyb", flow([&](FlowModel& m) { m.uniform.speed = inf; })},
        {"nan-intensity.xyb", flow([&](FlowModel& m) { m.table[0].intensity = nan; })},
        {"inf-bounds.xyb", flow([&](FlowModel& m) {
             m.bounds = {-inf, inf, -inf, inf};
         })},
        {"dx-tiny.xyb", flow([](FlowModel& m) { m.plot.dx = m.plot.dy = 1e-12; })},
        {"bound-1e308.xyb", flow([](FlowModel& m) { m.bounds.xmax = 1e308; })},
        {"nan-speed-dt2.xyb", flow([&](FlowModel& m) {
             m.uniform.speed = nan;
             m.plot.dt = 2.0;
         })},
    };
    for (const auto& f : flows) {
        const std::string path = Save(f.model, f.name);
        for (const char* picture : {"trajectory", "phi", "psi", "bands", "pressure", "vectors"}) {
            const std::string png = Out("hostile.png");
            // All runs share one file name, so the old picture has to go first; otherwise the
            // check for existence would pass on the file of an earlier run.
            std::filesystem::remove(png);
            const auto run = RunProgram(
                {"render", path, "-o", png, "--picture", picture, "--emit", "1,1", "--square", "1,1"}, 60);
            // Expectations rather than assertions, so that one bad pair does not hide the others:
            // six flows times six pictures make 36 runs.
            EXPECT_EQ(run.exitCode, 0) << f.name << " " << picture << ": " << run.err;
            EXPECT_TRUE(std::filesystem::exists(png)) << f.name << " " << picture;
        }
    }
}

TEST_F(RenderTraceTest, RenderRefusesHugeSizesAndReportsAFailedWrite) {
    const std::string png = Out("out.png");
    // 16385 is one above the limit of 16384, tried for the width and the height separately, so a
    // check of only one side would be noticed.
    const struct {
        std::vector<std::string> extra;
        const char* stderrHas;
    } refused[] = {
        {{"--size", "16385x100"}, "--size is too large"},
        {{"--size", "100x16385"}, "--size is too large"},
        {{"--size", "32767x32767"}, "--size is too large"},
        {{"--device", "16385x600"}, "--device is too large"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args{"render", Sample("uniform.xyb"), "-o", png};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 64) << c.extra[1];
        EXPECT_NE(run.err.find(c.stderrHas), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("16384"), std::string::npos) << run.err;
        // Nothing in this test has written the file yet, so its absence shows that the size is
        // refused before any output is made.
        EXPECT_FALSE(std::filesystem::exists(png));
    }

    // A device that takes nothing, and a folder that does not exist: the picture was not written, so the
    // command must not say it completed.
    for (const std::string& target : {std::string("/dev/full"), Out("no-such-folder/out.png")}) {
        // /dev/full can be opened but fails each write as a full disk does, so the error may
        // appear only when buffered data is flushed. The missing folder fails earlier, on opening.
        const auto run = RunProgram({"render", Sample("uniform.xyb"), "-o", target, "--size", "64x48"});
        EXPECT_EQ(run.exitCode, 1) << target;
        EXPECT_NE(run.err.find(target), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }

    // Tiny numbers are numbers, in every place a number goes.
    EXPECT_EQ(RunProgram({"render", Sample("uniform.xyb"), "-o", png, "--size", "64x48", "--emit", "1e-308,0",
                          "--square=-1e-310,0"})
                  .exitCode,
              0);
    // 1e-310 is below the smallest normal double, about 2.2e-308, and C conversion functions may
    // flag such a value as out of range although it is usable. The second number also begins with
    // a dash and must not be taken for an option.
    const auto trace = RunProgram({"trace", Sample("uniform.xyb"), "1e-310", "-1e-310"});
    EXPECT_EQ(trace.exitCode, 0) << trace.err;
    const auto bad = RunProgram({"trace", Sample("uniform.xyb"), "0", "north"});
    EXPECT_EQ(bad.exitCode, 64);
    // The message must name the argument at fault and quote its text; X is valid here, so only Y
    // may be blamed.
    EXPECT_NE(bad.err.find("Y expects a number, not 'north'"), std::string::npos) << bad.err;
}
