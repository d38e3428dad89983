// SPDX-License-Identifier: MIT
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "model/kernels.h"
#include "visual/record_distances.h"

using namespace velkora;

// The nearest distance answers, for every bound, what comparing each record's own distance with the bound
// answers, inclusive and strict: at a record, beside one, far away, with an overflowing squared distance,
// and at points and bounds that are NaN or infinite. Records of any kind count.
TEST(RecordDistances, NearestAnswersWhatEachRecordsDistanceAnswers) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SingularityTable t;
    (void)AppendSingularity(t, Source, 1.0, 1.0, 1.0);
    (void)AppendSingularity(t, Vortex, -2.0, 3.0, 1.0);
    (void)AppendSingularity(t, 309, 5.0, 1.0, 1.0);
    (void)AppendSingularity(t, Dipole, 1e300, -1e300, 1.0); // a squared distance that overflows
    const RecordDistances records(t);
    EXPECT_EQ(records.nearest(1.0, 1.5, 5.0, 1.0), (std::array<double, 2>{0.5, 0.0}));
    const double points[][2] = {{1.0, 1.5},  {5.0, 1.25}, {3.0, 1.0}, {-2.0, 3.0}, {0.0, 0.0},
                                {-1e6, 7.0}, {nan, 0.0},  {inf, 0.0}, {0.0, -inf}};
    // Each point is asked first and then second of a pair, beside its neighbour in the list.
    const std::size_t count = std::size(points);
    for (std::size_t i = 0; i < count; ++i)
        for (const double d : {0.0, 0.25, 0.5, 1.0, 2.0, 1e6, inf, nan})
            for (const bool inclusive : {true, false}) {
                const auto& p = points[i];
                const auto& q = points[(i + 1) % count];
                const std::array<double, 2> nearest = records.nearest(p[0], p[1], q[0], q[1]);
                for (std::size_t end = 0; end < 2; ++end) {
                    const auto& at = end == 0 ? p : q;
                    bool within = false;
                    for (const Singularity& s : t) {
                        const double r =
                            std::sqrt((at[0] - s.x) * (at[0] - s.x) + (at[1] - s.y) * (at[1] - s.y));
                        within = within || (inclusive ? r <= d : r < d);
                    }
                    EXPECT_EQ(inclusive ? nearest[end] <= d : nearest[end] < d, within)
                        << at[0] << "," << at[1] << " within " << d << (inclusive ? " inclusive" : " strict");
                }
            }
    SingularityTable empty;
    const RecordDistances none(empty);
    const std::array<double, 2> nowhere = none.nearest(0.0, 0.0, 1.0, 1.0);
    EXPECT_TRUE(std::isnan(nowhere[0]) && std::isnan(nowhere[1]));
    EXPECT_FALSE(nowhere[0] <= inf);
}
