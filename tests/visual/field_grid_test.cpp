#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "visual/field_grid.h"

using namespace velkora;

// The two-thread batch must give the very values of the scalar sums: the pictures' colours depend on it.
TEST(FieldGrid, BatchedValuesAreTheScalarValuesBitForBit) {
    FlowModel m;
    m.uniform = {1.3, 0.4};
    for (int i = 0; i < 160; ++i) {
        const std::int16_t kind = static_cast<std::int16_t>(Source + i % 3);
        (void)AppendSingularity(m.table, kind, -14.0 + 0.173 * i, 9.0 - 0.11 * i,
                                (i % 2 == 0 ? 1.0 : -1.5) * (1 + i % 5));
    }
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(-15.0, 0.37, 15.0, xs);
    SampleAxis(-10.0, 0.29, 10.0, ys);
    std::vector<double> out(xs.size() * ys.size());
    for (ScalarField field :
         {ScalarField::Potential, ScalarField::StreamFunction, ScalarField::SquaredSpeed}) {
        EvaluateFieldColumns(m, field, xs, ys, out, 2);
        for (std::size_t c = 0; c < xs.size(); ++c)
            for (std::size_t r = 0; r < ys.size(); ++r) {
                const double expected = ScalarFieldAt(m, field, xs[c], ys[r]);
                ASSERT_EQ(std::memcmp(&out[c * ys.size() + r], &expected, sizeof expected), 0)
                    << c << "," << r;
            }
    }
}

TEST(FieldGrid, SampleAxisIsStrictAndAlwaysEnds) {
    std::vector<double> v;
    SampleAxis(0.0, 0.25, 1.0, v);
    EXPECT_EQ(v, (std::vector<double>{0.0, 0.25, 0.5, 0.75}));
    SampleAxis(1e300, 1.0, 2e300, v); // a step lost against the coordinate
    EXPECT_EQ(v.size(), 1u);
    SampleAxis(0.0, 0.0, 1.0, v);
    EXPECT_EQ(v.size(), 1u);
    SampleAxis(0.0, std::numeric_limits<double>::quiet_NaN(), 1.0, v);
    EXPECT_EQ(v.size(), 1u);
    SampleAxis(2.0, 1.0, 1.0, v);
    EXPECT_TRUE(v.empty());
}
