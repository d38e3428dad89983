// SPDX-License-Identifier: MIT
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <span>
#include <vector>

#include "model/kernels.h"
#include "support/fuzzy.h"
#include "visual/field_batch.h"
#include "visual/field_grid.h"

using namespace velkora;
using velkora::test::NearUlps;
using velkora::test::UlpDistance;

namespace {

constexpr ScalarField Fields[] = {ScalarField::Potential, ScalarField::StreamFunction,
                                  ScalarField::SquaredSpeed};

/// A column through and around a record at (0, 0): the centre itself, the vertical axis, points inside
/// and at the cut-off radii, and ordinary points.
std::vector<double> ColumnYs() {
    std::vector<double> ys = {0.0, -0.0, 1e-6, -1e-6, 0.05, -0.05, 0.1, 0.5, -0.5, 1.0, -1.0};
    for (int i = -40; i <= 40; ++i)
        ys.push_back(i * 0.173);
    return ys;
}

/// The size of one record's term at distance r: where a kernel's result is far smaller (cos or sin of an
/// angle near a right angle), the last-place differences of atan2 dominate it, so they are judged
/// against this size.
double TermSize(std::int16_t kind, ScalarField field, double k, double r) {
    const double a = std::fabs(k) / TwoPi;
    switch (field) {
    case ScalarField::Potential:
        return kind == Source ? a * (std::fabs(std::log(r)) + 1.0) : kind == Vortex ? a * 3.2 : a / r;
    case ScalarField::StreamFunction:
        return kind == Source ? a * 3.2 : kind == Vortex ? a * (std::fabs(std::log10(r * r)) + 1.0) : a / r;
    case ScalarField::SquaredSpeed: {
        const double s = kind == Dipole ? a / (r * r) : a / r;
        return s * s;
    }
    }
    return 0.0;
}

} // namespace

// Each kernel in its vector loop against the scalar kernel, one record alone: the guards near a centre
// and on the axis give exactly the scalar values, elsewhere the vector maths stays within a few ulps.
TEST(FieldBatch, EachKernelAgreesWithTheScalarKernel) {
    const std::vector<double> ys = ColumnYs();
    // 0.5 and 1 lie on the dipoles' cut-off circles (R0 = 1); the others on either side of them.
    const double xs[] = {0.0,
                         -0.0,
                         1e-6,
                         0.03,
                         0.05,
                         -0.2,
                         0.7,
                         -3.1,
                         12.0,
                         0.5,
                         std::nextafter(0.5, 1.0),
                         -1.0,
                         std::nextafter(1.0, 0.0),
                         std::nextafter(1.0, 2.0)};
    std::uint64_t worst = 0;
    for (std::int16_t kind : {Source, Vortex, Dipole}) {
        for (double intensity : {1.0, -2.5}) {
            FlowModel m;
            (void)AppendSingularity(m.table, kind, 0.0, 0.0, intensity);
            for (ScalarField field : Fields) {
                ColumnScratch scratch;
                std::vector<double> out(ys.size());
                for (double x : xs) {
                    EvaluateColumnBatched(m, field, x, ys, out, scratch);
                    for (std::size_t r = 0; r < ys.size(); ++r) {
                        const double expected = ScalarFieldAt(m, field, x, ys[r]);
                        const std::uint64_t d = UlpDistance(out[r], expected);
                        worst = std::max(worst, d);
                        const double size = TermSize(kind, field, intensity, std::hypot(x, ys[r]));
                        if (d <= 8u || std::fabs(out[r] - expected) <= 4e-15 * size) continue;
                        ADD_FAILURE() << "kind " << kind << " field " << static_cast<int>(field) << " at ("
                                      << x << ", " << ys[r] << "): " << out[r] << " vs " << expected;
                        return;
                    }
                }
            }
        }
    }
    RecordProperty("worst_ulps", static_cast<int>(worst));
}

// The dipoles' cut-offs (r <= R0 for the potential, r <= R0 / 2 for the stream function) are tested on r^2
// in the vector loops: points a few ulps either side of each circle, along several rays and for radii
// that are not powers of two, must fall on the same side as in the scalar kernels.
TEST(FieldBatch, DipoleCutOffsFallExactlyWhereTheScalarKernelsPutThem) {
    int cutOff = 0;
    int kept = 0;
    for (double rc : {0.1, 0.037, 1.0 / 3.0, 7.3, 1e-3}) {
        FlowModel m;
        m.coreRadius = rc;
        (void)AppendSingularity(m.table, Dipole, 0.0, 0.0, 1.5);
        for (ScalarField field : {ScalarField::Potential, ScalarField::StreamFunction}) {
            const double edge = field == ScalarField::Potential ? m.cutoffRadius() : m.cutoffRadius() / 2.0;
            // Along rays off the axes, and along the axis on which the field does not vanish.
            std::vector<std::pair<double, double>> directions;
            for (double angle : {0.3, 0.7853981633974483, 1.2, 2.9, -2.2})
                directions.emplace_back(std::cos(angle), std::sin(angle));
            directions.emplace_back(field == ScalarField::Potential ? std::pair{1.0, 0.0}
                                                                    : std::pair{0.0, 1.0});
            for (const auto& [c, s] : directions) {
                for (int k = -6; k <= 6; ++k) {
                    double r = edge;
                    for (int step = 0; step < std::abs(k); ++step)
                        r = std::nextafter(r, k < 0 ? 0.0 : 1e300);
                    const double x = r * c;
                    const double y = r * s;
                    const double ys[] = {y};
                    double out[1];
                    ColumnScratch scratch;
                    EvaluateColumnBatched(m, field, x, ys, out, scratch);
                    const double expected = ScalarFieldAt(m, field, x, y);
                    ASSERT_EQ(out[0] == 0.0, expected == 0.0)
                        << "rc " << rc << " field " << static_cast<int>(field) << " at (" << x << ", " << y
                        << "): " << out[0] << " vs " << expected;
                    ASSERT_TRUE(NearUlps(out[0], expected, 8) ||
                                std::fabs(out[0] - expected) <= 1e-15 * 1.5 / r)
                        << x << ", " << y;
                    (expected == 0.0 ? cutOff : kept) += 1;
                }
            }
        }
    }
    // Both sides of the circles were reached.
    EXPECT_GT(cutOff, 50);
    EXPECT_GT(kept, 50);
}

// A dipole whose offset overflows r^2, or is itself infinite, adds 0 in the scalar kernels (a finite
// cosine or sine over an infinite r); the angle-free forms must not turn that into infinity over infinity.
TEST(FieldBatch, FarDipoleAddsWhatTheScalarKernelsAdd) {
    const double inf = std::numeric_limits<double>::infinity();
    const double ys[] = {0.0, 2.5, -1e200, 1e300};
    for (const auto& [sx, sy] : {std::pair{inf, 0.0}, std::pair{-inf, 3.0}, std::pair{0.5, inf},
                                 std::pair{1e300, -1e300}, std::pair{-1e200, 0.0}}) {
        FlowModel m;
        m.uniform = {1.0, 0.4};
        (void)AppendSingularity(m.table, Dipole, sx, sy, 2.0);
        for (ScalarField field : Fields) {
            ColumnScratch scratch;
            double out[4];
            for (double x : {0.0, -7.0, 1e250}) {
                EvaluateColumnBatched(m, field, x, ys, out, scratch);
                for (std::size_t r = 0; r < 4; ++r)
                    EXPECT_TRUE(NearUlps(out[r], ScalarFieldAt(m, field, x, ys[r]), 8))
                        << "dipole at (" << sx << ", " << sy << "), field " << static_cast<int>(field)
                        << " at (" << x << ", " << ys[r] << ")";
            }
        }
    }
}

// A whole flow: the sums run in table order as in the scalar routines, so the only differences are the
// kernels' last-place ones, small against the size of the terms summed.
TEST(FieldGrid, BatchedGridMatchesTheScalarSumsAndThreadsChangeNothing) {
    FlowModel m;
    m.uniform = {1.3, 0.4};
    for (int i = 0; i < 160; ++i) {
        const auto kind = static_cast<std::int16_t>(Source + i % 3);
        (void)AppendSingularity(m.table, kind, -14.0 + 0.173 * i, 9.0 - 0.11 * i,
                                (i % 2 == 0 ? 1.0 : -1.5) * (1 + i % 5));
    }
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(-15.0, 0.37, 15.0, xs);
    SampleAxis(-10.0, 0.29, 10.0, ys);
    std::vector<double> one(xs.size() * ys.size());
    std::vector<double> two(xs.size() * ys.size());
    for (ScalarField field : Fields) {
        EvaluateFieldColumns(m, field, xs, ys, one, 1);
        EvaluateFieldColumns(m, field, xs, ys, two, 2);
        ASSERT_EQ(one, two);
        for (std::size_t c = 0; c < xs.size(); ++c)
            for (std::size_t r = 0; r < ys.size(); ++r) {
                const double expected = ScalarFieldAt(m, field, xs[c], ys[r]);
                const double got = one[c * ys.size() + r];
                ASSERT_NEAR(got, expected, 1e-12 * (1.0 + std::fabs(expected))) << c << "," << r;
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

// Scattered points run in vector lanes with the remainder of a batch padded: a point's value must not
// depend on where it stands, alone or among others (a scalar remainder loop would give the scalar maths'
// last bits), and the velocity's squared sum is the squared speed to the bit.
TEST(FieldBatch, AScatteredPointHasOneValueWhereverItStandsInABatch) {
    FlowModel m;
    m.uniform = {1.3, 0.4};
    (void)AppendSingularity(m.table, Source, 0.0, 0.0, 2.0);
    (void)AppendSingularity(m.table, Vortex, 1.5, -0.5, -3.0);
    (void)AppendSingularity(m.table, Dipole, -2.0, 1.0, 1.25);
    const std::vector<double> meshXs = {0.0, 1.5, -2.0, 0.3, -7.1};
    const std::vector<double> meshYs = ColumnYs();
    std::vector<double> xs;
    std::vector<double> ys;
    for (double x : meshXs)
        for (double y : meshYs) {
            xs.push_back(x);
            ys.push_back(y);
        }
    const std::size_t n = xs.size(); // more than one block
    PointScratch scratch;
    for (ScalarField field : Fields) {
        std::vector<double> all(n);
        EvaluatePointsBatched(m, field, xs, ys, all, scratch);
        for (std::size_t i = 0; i < n; ++i) {
            double alone = 0.0;
            EvaluatePointsBatched(m, field, std::span(&xs[i], 1), std::span(&ys[i], 1), std::span(&alone, 1),
                                  scratch);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(alone), std::bit_cast<std::uint64_t>(all[i]))
                << "field " << static_cast<int>(field) << " at (" << xs[i] << ", " << ys[i] << ")";
            const double expected = ScalarFieldAt(m, field, xs[i], ys[i]);
            ASSERT_TRUE(NearUlps(all[i], expected, 8) || std::fabs(all[i] - expected) <= 1e-12)
                << "field " << static_cast<int>(field) << " at (" << xs[i] << ", " << ys[i] << "): " << all[i]
                << " vs " << expected;
        }
        // The mesh of those columns, a column at a time, holds the same values.
        std::vector<double> mesh(n);
        EvaluateMeshBatched(m, field, meshXs, meshYs, mesh, meshXs.size(), scratch);
        for (std::size_t c = 0; c < meshXs.size(); ++c)
            for (std::size_t r = 0; r < meshYs.size(); ++r)
                ASSERT_EQ(std::bit_cast<std::uint64_t>(mesh[r * meshXs.size() + c]),
                          std::bit_cast<std::uint64_t>(all[c * meshYs.size() + r]))
                    << "field " << static_cast<int>(field) << " at (" << meshXs[c] << ", " << meshYs[r]
                    << ")";
        // Every shorter batch, starting anywhere, holds the same values.
        for (std::size_t first : {std::size_t{1}, std::size_t{7}, std::size_t{250}})
            for (std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{17}, std::size_t{39}}) {
                std::vector<double> part(count);
                EvaluatePointsBatched(m, field, std::span(xs).subspan(first, count),
                                      std::span(ys).subspan(first, count), part, scratch);
                for (std::size_t i = 0; i < count; ++i)
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(part[i]),
                              std::bit_cast<std::uint64_t>(all[first + i]))
                        << "field " << static_cast<int>(field) << " batch " << first << "+" << count;
            }
    }
    std::vector<double> u(n);
    std::vector<double> v(n);
    std::vector<double> speed2(n);
    EvaluateVelocityPointsBatched(m, xs, ys, u, v, scratch);
    EvaluatePointsBatched(m, ScalarField::SquaredSpeed, xs, ys, speed2, scratch);
    for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(u[i] * u[i] + v[i] * v[i], speed2[i]) << "at (" << xs[i] << ", " << ys[i] << ")";
        const Velocity w = VelocityAt(m, xs[i], ys[i], KernelSet::Display);
        ASSERT_TRUE((NearUlps(u[i], w.u, 8) || std::fabs(u[i] - w.u) <= 1e-12) &&
                    (NearUlps(v[i], w.v, 8) || std::fabs(v[i] - w.v) <= 1e-12))
            << "at (" << xs[i] << ", " << ys[i] << "): " << u[i] << ", " << v[i] << " vs " << w.u << ", "
            << w.v;
    }
}

// The scattered velocity takes the scalar kernels' operations in the scalar sum's order, the dipoles in
// their angle-free form: each point's velocity is that scalar sum to the bit, at centres, at a vortex's
// centre distance, on a dipole's axes, far away, and with records of a kind that adds nothing.
TEST(FieldBatch, ScatteredVelocityIsTheScalarSumWithTheAngleFreeDipole) {
    FlowModel m;
    m.uniform = {1.25, 0.3};
    for (int i = 0; i < 45; ++i) {
        const auto kind = static_cast<std::int16_t>(i % 7 == 6 ? 309 : Source + i % 3);
        (void)AppendSingularity(m.table, kind, -11.0 + 0.5 * i, 7.0 - 0.31 * i,
                                (i % 2 == 0 ? 1.25 : -3.5) * (1 + i % 5));
    }
    (void)AppendSingularity(m.table, Dipole, 1e300, -1e300, 2.0); // beyond where r^2 overflows
    (void)AppendSingularity(m.table, Vortex, 0.0, 0.0, 3.0);
    (void)AppendSingularity(m.table, Source, 0.0, 0.0, -2.0);
    const double edge = std::sqrt(CentreEpsilon); // its square is exactly the centre distance's square
    ASSERT_EQ(edge * edge, CentreEpsilon);
    std::vector<double> xs = {m.table[0].x, m.table[1].x,       edge,         m.table[2].x,
                              m.table[2].x, m.table[2].x + 0.5, m.table[6].x, 1e308};
    std::vector<double> ys = {m.table[0].y,       m.table[1].y, 0.0,          m.table[2].y,
                              m.table[2].y - 0.5, m.table[2].y, m.table[6].y, -1e308};
    for (int i = 0; i < 300; ++i) {
        xs.push_back(-15.0 + 0.1 * i);
        ys.push_back(10.0 - 0.066 * i);
    }
    std::vector<double> u(xs.size());
    std::vector<double> v(xs.size());
    PointScratch scratch;
    EvaluateVelocityPointsBatched(m, xs, ys, u, v, scratch);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        double su = 0.0;
        double sv = 0.0;
        for (const Singularity& s : m.table) {
            const Velocity k =
                s.kind == Dipole
                    ? DisplayKernels::DipoleVelocityAngleFree(xs[i] - s.x, ys[i] - s.y, -s.intensity / TwoPi)
                    : KernelVelocity(KernelSet::Display, s, xs[i], ys[i]);
            su += k.u;
            sv += k.v;
        }
        const Velocity w = UniformVelocity(m.uniform);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(u[i]), std::bit_cast<std::uint64_t>(su + w.u))
            << "at (" << xs[i] << ", " << ys[i] << "): " << u[i] << " vs " << su + w.u;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(v[i]), std::bit_cast<std::uint64_t>(sv + w.v))
            << "at (" << xs[i] << ", " << ys[i] << "): " << v[i] << " vs " << sv + w.v;
    }
}
