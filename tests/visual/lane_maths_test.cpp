// SPDX-License-Identifier: MIT
// The branch-free common logarithm and arc tangent the browser's colour maps take: measured against long
// double results, so a wrong coefficient, a reduction step that picks the wrong form at an interval's edge or
// a lost exponent shows as an error of many units in the last place.
#include "visual/lane_maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace velkora {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// |got - exact| in units of the last place of the double nearest the exact value.
double UlpError(double got, long double exact) {
    const double nearest = static_cast<double>(exact);
    const double ulp = std::nextafter(std::fabs(nearest), Inf) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

/// Positive doubles over the whole range: random bit patterns (every exponent, subnormals included),
/// mantissas near 1 where log(1 + f) cancels, and each side of sqrt(2), where the reduction moves to the
/// next exponent.
std::vector<double> LogArguments() {
    std::mt19937_64 random(7);
    std::vector<double> xs;
    for (int i = 0; i < 200000; ++i) {
        const double x = std::bit_cast<double>(random() & 0x7fefffffffffffff);
        if (x > 0.0) xs.push_back(x);
        xs.push_back(1.0 + std::ldexp(static_cast<double>(random() >> 11) - 0x1p52, -60));
        xs.push_back(
            std::ldexp(std::sqrt(2.0) + std::ldexp(static_cast<double>(i % 64) - 32.0, -52), i % 41 - 20));
    }
    for (double x : {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                     std::numeric_limits<double>::max(), 1e-9, 0.5, 2.0, 10.0, 1000.0})
        xs.push_back(x);
    return xs;
}

TEST(LaneMaths, CommonLogarithmIsWithinAUnitInTheLastPlace) {
    double worst = 0.0;
    for (const double x : LogArguments())
        worst = std::max(worst, UlpError(lane_maths::Log10(x), std::log10(static_cast<long double>(x))));
    EXPECT_LT(worst, 1.0);
}

TEST(LaneMaths, ArcTangentIsWithinTwoUnitsInTheLastPlaceInEveryQuadrant) {
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // Ratios on both sides of each of the reduction's interval edges, and spread over many magnitudes.
    std::vector<double> ratios;
    for (const double edge : {0.4375, 0.6875, 1.1875, 2.4375})
        for (int k = -8; k <= 8; ++k)
            ratios.push_back(edge + std::ldexp(static_cast<double>(k), -52));
    for (int i = 0; i < 100000; ++i)
        ratios.push_back(std::ldexp(std::fabs(unit(random)), static_cast<int>(random() % 120) - 60));
    double worst = 0.0;
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        const double x = std::ldexp(1.0 + std::fabs(unit(random)), static_cast<int>(i % 21) - 10);
        for (const double sx : {1.0, -1.0})
            for (const double sy : {1.0, -1.0}) {
                const double y = sy * ratios[i] * x;
                worst = std::max(worst, UlpError(lane_maths::Atan2(y, sx * x),
                                                 std::atan2(static_cast<long double>(y),
                                                            static_cast<long double>(sx * x))));
            }
    }
    EXPECT_LT(worst, 2.0);
}

TEST(LaneMaths, EdgesOfTheDomain) {
    struct Case {
        double x;
        double log10;
    };
    for (const Case c : {Case{0.0, -Inf}, Case{-0.0, -Inf}, Case{Inf, Inf}, Case{1.0, 0.0}, Case{-1.0, NaN},
                         Case{-Inf, NaN}, Case{NaN, NaN}}) {
        SCOPED_TRACE(c.x);
        if (std::isnan(c.log10)) {
            EXPECT_TRUE(std::isnan(lane_maths::Log10(c.x)));
        } else {
            EXPECT_EQ(lane_maths::Log10(c.x), c.log10);
        }
    }
    EXPECT_EQ(lane_maths::Log10(1000.0), 3.0);

    constexpr double pi = 3.141592653589793;
    struct Angle {
        double y;
        double x;
        double angle;
    };
    for (const Angle a :
         {Angle{0.0, 1.0, 0.0}, Angle{-0.0, 1.0, -0.0}, Angle{0.0, -1.0, pi}, Angle{-0.0, -1.0, -pi},
          Angle{1.0, 0.0, pi / 2}, Angle{-1.0, -0.0, -pi / 2}, Angle{0.0, 0.0, 0.0}, Angle{1.0, -Inf, pi},
          Angle{-Inf, 1.0, -pi / 2}, Angle{Inf, Inf, pi / 4}, Angle{-1.0, -1.0, -3 * pi / 4},
          Angle{NaN, 1.0, NaN}, Angle{1.0, NaN, NaN}, Angle{0.0, NaN, NaN}}) {
        SCOPED_TRACE(testing::Message() << a.y << ", " << a.x);
        const double got = lane_maths::Atan2(a.y, a.x);
        if (std::isnan(a.angle)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(got, a.angle);
            EXPECT_EQ(std::signbit(got), std::signbit(a.angle));
        }
    }
}

} // namespace
} // namespace velkora
