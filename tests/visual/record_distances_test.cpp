// SPDX-License-Identifier: MIT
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
    EXPECT_EQ(records.nearest(1.0, 1.5), 0.5);
    EXPECT_EQ(records.nearest(5.0, 1.0), 0.0);
    const double points[][2] = {{1.0, 1.5},  {5.0, 1.25}, {3.0, 1.0}, {-2.0, 3.0}, {0.0, 0.0},
                                {-1e6, 7.0}, {nan, 0.0},  {inf, 0.0}, {0.0, -inf}};
    for (const auto& p : points)
        for (const double d : {0.0, 0.25, 0.5, 1.0, 2.0, 1e6, inf, nan})
            for (const bool inclusive : {true, false}) {
                bool within = false;
                for (const Singularity& s : t) {
                    const double r = std::sqrt((p[0] - s.x) * (p[0] - s.x) + (p[1] - s.y) * (p[1] - s.y));
                    within = within || (inclusive ? r <= d : r < d);
                }
                const double nearest = records.nearest(p[0], p[1]);
                EXPECT_EQ(inclusive ? nearest <= d : nearest < d, within)
                    << p[0] << "," << p[1] << " within " << d << (inclusive ? " inclusive" : " strict");
            }
    SingularityTable empty;
    const RecordDistances none(empty);
    EXPECT_TRUE(std::isnan(none.nearest(0.0, 0.0)));
    EXPECT_FALSE(none.nearest(0.0, 0.0) <= inf);
}
