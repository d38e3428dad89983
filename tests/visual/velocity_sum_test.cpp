#include <cmath>
#include <gtest/gtest.h>

#include "model/kernels.h"
#include "visual/velocity_sum.h"

using namespace velkora;

// The grouped vector loops against VelocityAt: same terms in the same order, so the sums differ only by
// the last-place differences of the vector maths, small against the size of the terms added.
TEST(BatchedVelocitySum, AgreesWithTheScalarSumEverywhereIncludingCentresAndAxes) {
    FlowModel m; // no uniform flow: VelocityAt is then the records' sum alone
    for (int i = 0; i < 160; ++i) {
        const auto kind = static_cast<std::int16_t>(i % 7 == 6 ? 309 : Source + i % 3); // some unknown kinds
        (void)AppendSingularity(m.table, kind, -12.0 + 0.15 * i, 8.0 - 0.1 * i,
                                (i % 2 == 0 ? 1.0 : -2.0) * (1 + i % 4));
    }
    BatchedVelocitySum sums(m.table);
    std::vector<std::pair<double, double>> points = {
        {m.table[0].x, m.table[0].y},       // a source's centre
        {m.table[2].x, m.table[2].y},       // a dipole's centre
        {m.table[1].x, m.table[1].y + 0.5}, // on a vortex's vertical
        {m.table[2].x - 1e-6, m.table[2].y}};
    for (int i = 0; i < 400; ++i)
        points.emplace_back(-15.0 + 0.077 * i, -10.0 + 0.049 * i);
    for (const auto& [x, y] : points) {
        const Velocity expected = VelocityAt(m, x, y, KernelSet::Display);
        double size = 0.0;
        for (const Singularity& s : m.table) {
            const Velocity k = KernelVelocity(KernelSet::Display, s, x, y);
            size += std::fabs(k.u) + std::fabs(k.v);
        }
        const Velocity got = sums.at(x, y);
        ASSERT_NEAR(got.u, expected.u, 4e-15 * size) << x << "," << y;
        ASSERT_NEAR(got.v, expected.v, 4e-15 * size) << x << "," << y;
    }
}

TEST(BatchedVelocitySum, NearTellsInclusiveFromStrict) {
    SingularityTable t;
    (void)AppendSingularity(t, Source, 1.0, 1.0, 1.0);
    (void)AppendSingularity(t, 309, 5.0, 1.0, 1.0); // any record counts for the end distance
    BatchedVelocitySum sums(t);
    EXPECT_TRUE(sums.near(1.0, 1.5, 0.5, true));
    EXPECT_FALSE(sums.near(1.0, 1.5, 0.5, false));
    EXPECT_TRUE(sums.near(5.0, 1.25, 0.5, false));
    EXPECT_FALSE(sums.near(3.0, 1.0, 0.5, true));
}
