// SPDX-License-Identifier: MIT
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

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

// Several points summed side by side give each point's own sum bit for bit, whatever the number of points.
TEST(BatchedVelocitySum, PointsSummedTogetherMatchEachPointAlone) {
    FlowModel m;
    for (int i = 0; i < 37; ++i) {
        const auto kind = static_cast<std::int16_t>(i % 5 == 4 ? 309 : Source + i % 3);
        (void)AppendSingularity(m.table, kind, -9.0 + 0.5 * i, 6.0 - 0.3 * i,
                                (i % 2 == 0 ? 1.5 : -2.5) * (1 + i % 3));
    }
    BatchedVelocitySum together(m.table);
    BatchedVelocitySum alone(m.table);
    for (int k = 0; k < 60; ++k) {
        const double xs[] = {-14.0 + 0.47 * k, m.table[k % 37].x, 3.0 - 0.21 * k, 0.5 * k - 15.0,
                             -7.0 + 0.3 * k};
        const double ys[] = {-9.0 + 0.31 * k, m.table[k % 37].y, 8.0 - 0.17 * k, 2.0, 9.0 - 0.3 * k};
        for (std::size_t count = 1; count <= BatchedVelocitySum::MaxPoints; ++count) {
            Velocity out[BatchedVelocitySum::MaxPoints];
            together.atPoints(xs, ys, count, out);
            for (std::size_t p = 0; p < count; ++p) {
                const Velocity expected = alone.at(xs[p], ys[p]);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(out[p].u), std::bit_cast<std::uint64_t>(expected.u))
                    << k << " " << count << " " << p;
                ASSERT_EQ(std::bit_cast<std::uint64_t>(out[p].v), std::bit_cast<std::uint64_t>(expected.v))
                    << k << " " << count << " " << p;
            }
        }
    }
}

// The nearest record's distance answers every question near() answers, for either kind of bound.
TEST(BatchedVelocitySum, NearestDistanceAgreesWithNear) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SingularityTable t;
    (void)AppendSingularity(t, Source, 1.0, 1.0, 1.0);
    (void)AppendSingularity(t, Vortex, -2.0, 3.0, 1.0);
    (void)AppendSingularity(t, 309, 5.0, 1.0, 1.0);
    (void)AppendSingularity(t, Dipole, 1e300, -1e300, 1.0); // a squared distance that overflows
    BatchedVelocitySum sums(t);
    EXPECT_EQ(sums.nearest(1.0, 1.5), 0.5);
    EXPECT_EQ(sums.nearest(5.0, 1.0), 0.0);
    const double points[][2] = {{1.0, 1.5},  {5.0, 1.25}, {3.0, 1.0}, {-2.0, 3.0}, {0.0, 0.0},
                                {-1e6, 7.0}, {nan, 0.0},  {inf, 0.0}, {0.0, -inf}};
    for (const auto& p : points)
        for (const double d : {0.0, 0.25, 0.5, 1.0, 2.0, 1e6, inf, nan})
            for (const bool inclusive : {true, false}) {
                const double nearest = sums.nearest(p[0], p[1]);
                EXPECT_EQ(inclusive ? nearest <= d : nearest < d, sums.near(p[0], p[1], d, inclusive))
                    << p[0] << "," << p[1] << " within " << d << (inclusive ? " inclusive" : " strict");
            }
    SingularityTable empty;
    BatchedVelocitySum none(empty);
    EXPECT_TRUE(std::isnan(none.nearest(0.0, 0.0)));
    EXPECT_FALSE(none.nearest(0.0, 0.0) <= inf);
}

// Sources and vortices take the scalar kernels' operations on the same values in the same order: without
// dipoles the sums are the scalar sums exactly, centres and the vortex's centre distance included.
TEST(BatchedVelocitySum, WithoutDipolesSumsAreTheScalarSumsExactly) {
    FlowModel m;
    m.uniform = {0.0, 0.0};
    for (int i = 0; i < 45; ++i)
        (void)AppendSingularity(m.table, i % 3 == 2 ? Vortex : Source, -11.0 + 0.5 * i, 7.0 - 0.31 * i,
                                (i % 2 == 0 ? 1.25 : -3.5) * (1 + i % 5));
    const double edge = std::sqrt(CentreEpsilon); // a vortex at exactly its centre distance: no velocity
    BatchedVelocitySum sums(m.table);
    std::vector<std::pair<double, double>> points = {{m.table[0].x, m.table[0].y},
                                                     {m.table[2].x, m.table[2].y},
                                                     {m.table[2].x + edge, m.table[2].y},
                                                     {m.table[5].x, m.table[5].y - 0.5}};
    for (int i = 0; i < 300; ++i)
        points.emplace_back(-15.0 + 0.1 * i, 10.0 - 0.066 * i);
    for (const auto& [x, y] : points) {
        const Velocity expected = VelocityAt(m, x, y, KernelSet::Display);
        const Velocity got = sums.at(x, y);
        ASSERT_EQ(got.u, expected.u) << x << "," << y;
        ASSERT_EQ(got.v, expected.v) << x << "," << y;
    }
}
