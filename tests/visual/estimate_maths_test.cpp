// SPDX-License-Identifier: MIT
// The single-precision angle and logarithm the colour maps estimate with: measured against long double
// results over inputs of every size and direction within their ranges, each error at most a quarter of
// the bound the maps rely on. The inputs are doubles rounded to single precision, as the maps' offsets
// are. The arithmetic is IEEE single precision without contraction on every target, so what is measured
// here holds in the browser too.
#include "visual/estimate_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velkora {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

using estimate_maths::Floats;

// The lanes are independent; each input fills all four.
Floats Every(double v) {
    const float f = static_cast<float>(v);
    return Floats{f, f, f, f};
}

double AngleOf(double x, double y) {
    return estimate_maths::Angle(Every(x), Every(y))[0];
}

double LogOf(double x) {
    return estimate_maths::Log(Every(x)).high[1];
}

TEST(EstimateMaths, AngleIsWithinAQuarterOfItsBoundInEveryDirectionAndSize) {
    std::mt19937_64 random(20270104);
    std::uniform_real_distribution<double> turn(-3.2, 3.2);
    std::uniform_real_distribution<double> decade(-29.0, 29.0);
    double worst = 0.0;
    auto check = [&](double x, double y) {
        const long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
        const double error = static_cast<double>(std::fabs(AngleOf(x, y) - exact));
        worst = std::max(worst, error);
        ASSERT_LE(error, estimate_maths::AngleError / 4.0) << "x " << x << " y " << y;
    };
    for (int i = 0; i < 2000000; ++i) {
        const double r = std::pow(10.0, decade(random));
        const double a = turn(random);
        check(r * std::cos(a), r * std::sin(a));
    }
    // On and beside the axes, the diagonals and the octant edges, where the reduction changes form.
    for (const double r : {1e-29, 1e-3, 1.0, 7.5, 1e20, 9e29})
        for (const double a : {0.0, 0.7853981633974483, 1.5707963267948966, 2.356194490192345, 3.14159265})
            for (const double sx : {1.0, -1.0})
                for (const double sy : {1.0, -1.0})
                    for (const double e : {0.0, 1e-7, -1e-7, 1e-12}) {
                        check(sx * r * std::cos(a + e), sy * r * std::sin(a + e));
                        check(sx * r, sy * r * e);
                        check(sx * r * e, sy * r);
                    }
    check(-2.0, -0.0); // atan2's -pi
    check(-2.0, 0.0);
    RecordProperty("worst", std::to_string(worst));
}

TEST(EstimateMaths, LogIsWithinAQuarterOfItsBoundOverTheWholeRange) {
    std::mt19937_64 random(4);
    std::uniform_real_distribution<double> decade(-29.9, 35.9);
    auto check = [](double x) {
        const long double exact = std::log(static_cast<long double>(x));
        const double error = static_cast<double>(std::fabs(LogOf(x) - exact));
        ASSERT_LE(error, estimate_maths::LogError / 4.0) << "x " << x;
    };
    for (int i = 0; i < 2000000; ++i)
        check(std::pow(10.0, decade(random)));
    // Both sides of the reduction's edge at sqrt 2 in every binade, and whole powers of two.
    for (int e = -98; e <= 118; e += 2) {
        const double edge = std::ldexp(1.4142135623730951, e);
        for (const double x : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, Inf), std::ldexp(1.0, e),
                               std::ldexp(0.7071067811865476, e)})
            check(x);
    }
}

} // namespace
} // namespace velkora
