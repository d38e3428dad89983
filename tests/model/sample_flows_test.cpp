// SPDX-License-Identifier: MIT
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/kernels.h"
#include "model/sample_flows.h"
#include "model/workfile.h"

using namespace velkora;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const FlowModel& Sample(const std::vector<SampleFlow>& flows, std::string_view name) {
    for (const SampleFlow& s : flows)
        if (s.fileName == name) return s.model;
    ADD_FAILURE() << name << " is not a sample flow";
    return flows.front().model;
}

double TotalIntensity(const FlowModel& m, SingularityKind kind) {
    double sum = 0.0;
    for (const Singularity& s : m.table)
        if (s.kind == kind) sum += s.intensity;
    return sum;
}

} // namespace

// The committed files in dist/XYB are what the generator writes; a changed design must be written again
// (build/make_samples dist/XYB), looked at with `velkora render` and committed with it.
TEST(SampleFlows, CommittedFilesAreTheGeneratedOnes) {
    const fs::path dir = fs::path(VELKORA_SOURCE_DIR) / "dist" / "XYB";
    std::set<std::string> defined;
    for (const SampleFlow& s : SampleFlows()) {
        defined.insert(std::string(s.fileName));
        EXPECT_EQ(ReadBytes(dir / std::string(s.fileName)), EncodeWorkfile(s.model)) << s.fileName;
    }
    std::set<std::string> committed;
    for (const auto& entry : fs::directory_iterator(dir))
        committed.insert(entry.path().filename().string());
    EXPECT_EQ(committed, defined);
    for (const char* name : {"2s2v1d.xyb", "6dipoles.xyb", "Dipmur.xyb", "Dipole.xyb", "Ellipse.xyb",
                             "Flatplat.xyb", "Flyer.xyb", "Rankine.xyb", "Vortex.xyb"})
        EXPECT_TRUE(defined.count(name)) << name;
}

// Analytic checks of the definitions: each body or wall is where the physics puts it.
TEST(SampleFlows, BodiesAndStagnationPointsWhereThePhysicsPutsThem) {
    const auto flows = SampleFlows();

    // Source Q at -a, sink -Q at +a, U: on the axis u = 0 at x^2 = a^2 + Q a / (pi U).
    const FlowModel& rankine = Sample(flows, "Rankine.xyb");
    const double xs = -std::sqrt(9.0 + 10.0 * 3.0 / Pi);
    EXPECT_NEAR(VelocityAt(rankine, xs, 0.0, KernelSet::Probe).u, 0.0, 1e-12);

    // The cylinder: stagnation in front, twice the free stream on top.
    const FlowModel& cylinder = Sample(flows, "Dipole.xyb");
    const double radius = std::sqrt(40.0 / TwoPi);
    EXPECT_NEAR(VelocityAt(cylinder, -radius, 0.0, KernelSet::Probe).u, 0.0, 1e-12);
    EXPECT_NEAR(VelocityAt(cylinder, 0.0, radius, KernelSet::Probe).u, 2.0, 1e-12);

    // The clockwise vortex of circulation -8 pi stops a unit flow 4 below it.
    const Velocity stop = VelocityAt(Sample(flows, "Vortex.xyb"), 0.0, -4.0, KernelSet::Probe);
    EXPECT_NEAR(stop.u, 0.0, 1e-12);
    EXPECT_NEAR(stop.v, 0.0, 1e-12);

    // The image dipole makes the axis a wall: no flow through y = 0.
    const FlowModel& wall = Sample(flows, "Dipmur.xyb");
    for (double x : {-8.0, -2.0, 0.5, 3.0, 7.0})
        EXPECT_NEAR(VelocityAt(wall, x, 0.0, KernelSet::Probe).v, 0.0, 1e-12) << x;

    // The dipole sheets carry the whole strength of the continuous sheet they stand for: pi U b (a + b)
    // for the ellipse, pi U cos(30 deg) c^2 for the plate.
    EXPECT_NEAR(TotalIntensity(Sample(flows, "Ellipse.xyb"), Dipole), Pi * 2.0 * 8.0, 1e-9);
    EXPECT_NEAR(TotalIntensity(Sample(flows, "Flatplat.xyb"), Dipole), Pi * std::cos(Pi / 6.0) * 16.0, 1e-9);

    // On the ellipse x = 6 cos t, y = 2 sin t the flow runs along the surface, not through it: the
    // discrete sheet lets through a few per cent of the free stream at most.
    const FlowModel& ellipse = Sample(flows, "Ellipse.xyb");
    for (double t = 0.1; t < Pi; t += 0.2) {
        const double x = 6.0 * std::cos(t);
        const double y = 2.0 * std::sin(t);
        const Velocity v = VelocityAt(ellipse, x, y, KernelSet::Probe);
        const double nx = std::cos(t) / 6.0;
        const double ny = std::sin(t) / 2.0;
        const double through = (v.u * nx + v.v * ny) / std::hypot(nx, ny);
        EXPECT_LT(std::abs(through), 0.05) << "t = " << t;
    }

    // The lifting body's circulation is clockwise: faster over the top than under it.
    const FlowModel& flyer = Sample(flows, "Flyer.xyb");
    EXPECT_LT(TotalIntensity(flyer, Vortex), 0.0);
    EXPECT_GT(VelocityAt(flyer, 0.0, 3.0, KernelSet::Probe).u,
              VelocityAt(flyer, 0.0, -3.0, KernelSet::Probe).u);
}
