// SPDX-License-Identifier: MIT
// The estimates where single precision cannot decide what the exact kernels select: rows within a few
// units of every cut-off radius, the column through a record and columns a hair beside it, offsets beyond
// the estimates' reach. Each estimate lies within its bound of the exact value or is NaN; rows clear of
// the cut-offs are estimated, so NaN everywhere would not pass.
#include "visual/field_estimates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "visual/field_batch.h"

namespace velkora {
namespace {

struct CutOffCase {
    const char* name;
    std::int16_t kind;
    ScalarField field;
    double limit; ///< the squared radius at which the exact kernel's selection changes (R0 = 1 here)
};

TEST(FieldEstimates, LieWithinTheirBoundOrSayTheyCannotAtEveryCutOff) {
    const CutOffCase cases[] = {
        {"source potential, centre", Source, ScalarField::Potential, 1e-9},
        {"source stream function, inner circle", Source, ScalarField::StreamFunction, 1.0 / 20.0},
        {"vortex potential, centre", Vortex, ScalarField::Potential, 1e-9},
        {"vortex stream function, edge", Vortex, ScalarField::StreamFunction, 1.0 / 25.0},
        {"dipole potential, cut-off", Dipole, ScalarField::Potential, 1.0},
        {"dipole stream function, cut-off", Dipole, ScalarField::StreamFunction, 0.25},
        {"squared speed of a source, centre", Source, ScalarField::SquaredSpeed, 1e-9},
        {"squared speed of a dipole, centre", Dipole, ScalarField::SquaredSpeed, 1e-9},
    };
    for (const CutOffCase& c : cases) {
        FlowModel model;
        model.uniform = {1.5, 0.4};
        ASSERT_EQ(model.cutoffRadius(), 1.0);
        // At x = 0, so that the columns a hair beside the record lie where they are meant to.
        const double sx = 0.0;
        const double sy = -0.2;
        ASSERT_EQ(AppendSingularity(model.table, c.kind, sx, sy, 2.5), AppendResult::Appended);
        ASSERT_EQ(AppendSingularity(model.table, Vortex, -4.0, 3.0, -1.5), AppendResult::Appended);
        const double radius = std::sqrt(c.limit);
        // Columns through the record, a hair beside it, and through the cut-off circle.
        for (const double dx : {0.0, 1e-35, -1e-20, 0.5 * radius, -0.9 * radius}) {
            const std::string where = std::string(c.name) + ", dx " + std::to_string(dx);
            // Rows where r^2 lies within a few units of the limit, on both sides.
            const double dy = std::sqrt(std::max(c.limit - dx * dx, 0.0));
            std::vector<double> ys;
            for (const double side : {1.0, -1.0}) {
                double y = sy + side * dy;
                for (int step = 0; step < 8; ++step)
                    y = std::nextafter(y, sy);
                for (int step = 0; step < 16; ++step) {
                    ys.push_back(y);
                    y = std::nextafter(y, sy + side * 10.0);
                }
            }
            // Rows well inside the cut-off, where the exact kernels may still select by other rules.
            for (const double inside : {0.3, -0.3})
                ys.push_back(sy + inside * radius);
            const std::size_t clear = ys.size();
            for (const double far : {3.0, -2.5, 0.75})
                ys.push_back(sy + far);
            FieldEstimates estimates(model, c.field, ys, {-5.0, 5.0, -5.0, 5.0});
            std::vector<double> estimate(ys.size());
            std::vector<double> bounds(ys.size());
            std::vector<double> exact(ys.size());
            ColumnScratch scratch;
            estimates.column(sx + dx, estimate, bounds);
            EvaluateColumnBatched(model, c.field, sx + dx, ys, exact, scratch);
            for (std::size_t r = 0; r < ys.size(); ++r) {
                if (std::isnan(estimate[r]) || !std::isfinite(bounds[r])) continue;
                EXPECT_LE(std::fabs(estimate[r] - exact[r]), bounds[r])
                    << where << ", row " << r << ": " << estimate[r] << " against " << exact[r];
            }
            // Off the record's axis (by more than single precision's reach), the rows far from the record.
            if (std::fabs(dx) < 1e-30) continue;
            for (std::size_t r = clear; r < ys.size(); ++r)
                EXPECT_TRUE(std::isfinite(estimate[r]) && std::isfinite(bounds[r])) << where << ", row " << r;
        }
    }
}

TEST(FieldEstimates, HaveNoneBeyondTheirReach) {
    struct Far {
        const char* name;
        double recordX;
        double recordY;
        double intensity;
        double column;
    };
    const Far cases[] = {
        {"a column far out", 0.0, 0.0, 1.0, 2e17},
        {"a record far out", 0.0, -3e17, 1.0, 0.5},
        {"an immense intensity", 0.0, 0.0, 1e31, 0.5},
    };
    const std::vector<double> ys = {-1.0, 0.25, 2.0};
    for (const Far& c : cases)
        for (const ScalarField field :
             {ScalarField::Potential, ScalarField::StreamFunction, ScalarField::SquaredSpeed}) {
            FlowModel model;
            ASSERT_EQ(AppendSingularity(model.table, Source, c.recordX, c.recordY, c.intensity),
                      AppendResult::Appended);
            FieldEstimates estimates(model, field, ys, {-1.0, 1.0, -1.0, 1.0});
            std::vector<double> estimate(ys.size());
            std::vector<double> bounds(ys.size());
            estimates.column(c.column, estimate, bounds);
            for (std::size_t r = 0; r < ys.size(); ++r)
                EXPECT_TRUE(std::isnan(estimate[r]) || !std::isfinite(bounds[r])) << c.name << ", row " << r;
        }
}

} // namespace
} // namespace velkora
