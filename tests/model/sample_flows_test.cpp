#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "model/kernels.h"
#include "model/workfile.h"

using namespace velkora;
namespace fs = std::filesystem;

// The sample flows of the distribution (dist/XYB) are defined here and committed as bytes; this test keeps
// the two in step. After changing a definition, write the files again deliberately with
// VELKORA_REGENERATE_SAMPLES=1 and look at the rendered pictures.

namespace {

struct SampleFlow {
    const char* file;
    FlowModel model;
};

std::vector<SampleFlow> SampleFlows() {
    std::vector<SampleFlow> out;
    {
        FlowModel m; // the start view, a uniform flow along +x and nothing else
        m.uniform = {1.0, 0.0};
        out.push_back({"uniform.xyb", m});
    }
    {
        // A source upstream and a sink of equal strength downstream: a closed oval body (a Rankine body)
        // whose stagnation points lie on the x axis outside the pair.
        FlowModel m;
        m.uniform = {1.0, 0.0};
        (void)AppendSingularity(m.table, Source, -3.0, 0.0, 10.0);
        (void)AppendSingularity(m.table, Source, 3.0, 0.0, -10.0);
        out.push_back({"rankine.xyb", m});
    }
    {
        // A dipole against the flow: the circle of radius sqrt(m / (2 pi U)) = 2.52 is a streamline.
        FlowModel m;
        m.uniform = {1.0, 0.0};
        (void)AppendSingularity(m.table, Dipole, 0.0, 0.0, 40.0);
        out.push_back({"cylinder.xyb", m});
    }
    return out;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SampleFlows, DistributionFilesHoldTheDefinedFlows) {
    const fs::path dir = fs::path(VELKORA_SOURCE_DIR) / "dist" / "XYB";
    const bool regenerate = std::getenv("VELKORA_REGENERATE_SAMPLES") != nullptr;
    for (const SampleFlow& s : SampleFlows()) {
        const std::vector<std::uint8_t> bytes = EncodeWorkfile(s.model);
        const fs::path path = dir / s.file;
        if (regenerate) {
            fs::create_directories(dir);
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_EQ(ReadBytes(path), bytes) << path;
    }
}

TEST(SampleFlows, RankineBodyAndCylinderHaveTheirStagnationPoints) {
    // Analytic checks of the definitions: the velocity vanishes at the front of each body.
    const auto flows = SampleFlows();
    const FlowModel& rankine = flows[1].model;
    // Source Q at -a, sink -Q at +a, U: on the axis u = U + Q/(2 pi) (1/(x+a) - 1/(x-a)) = 0 at
    // x^2 = a^2 + Q a / (pi U).
    const double xs = -std::sqrt(9.0 + 10.0 * 3.0 / 3.141592653589793);
    EXPECT_NEAR(VelocityAt(rankine, xs, 0.0, KernelSet::Probe).u, 0.0, 1e-12);
    const FlowModel& cylinder = flows[2].model;
    const double radius = std::sqrt(40.0 / TwoPi);
    EXPECT_NEAR(VelocityAt(cylinder, -radius, 0.0, KernelSet::Probe).u, 0.0, 1e-12);
    // On top of the cylinder the speed is twice the uniform speed.
    EXPECT_NEAR(VelocityAt(cylinder, 0.0, radius, KernelSet::Probe).u, 2.0, 1e-12);
}
