// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "model/flow_model.h"

namespace velkora {

/// \brief A tracing thread's working memory: the table's positions and strengths laid out for vector loops,
/// and per step every record's velocity in table order. Built once per picture and thread, so that tracing
/// allocates nothing per step; it must be built from the table being traced.
class TrajectoryScratch {
  public:
    explicit TrajectoryScratch(const SingularityTable& table);

    /// \brief Every record's display velocity at (x, y) into u() and v(), and its squared distance from
    /// (x, y) into r2(). Sources and vortices take PictureVelocity's operations with one reciprocal per
    /// record, the dipoles its operations with the vector maths: each velocity within a few units in the
    /// last place of PictureVelocity's, the squared distances exactly its own.
    void evaluate(double x, double y);
    [[nodiscard]] std::size_t size() const { return x_.size(); }
    [[nodiscard]] const double* u() const { return u_.data(); }
    [[nodiscard]] const double* v() const { return v_.data(); }
    [[nodiscard]] const double* r2() const { return r2_.data(); }

  private:
    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<double> k_;
    std::vector<double> vortex_;      ///< 1 for a vortex, 0 for a record summed by the source kernel
    std::vector<double> centreLimit_; ///< squared distance below which the kernel gives its centre value
    // The dipoles apart, densely, for their vector loops; their terms then replace their slots.
    std::vector<std::size_t> dipoleIndex_;
    std::vector<double> dipoleX_;
    std::vector<double> dipoleY_;
    std::vector<double> dipoleK_;
    std::vector<double> angle_;
    std::vector<double> dipoleU_;
    std::vector<double> dipoleV_;
    std::vector<double> u_;
    std::vector<double> v_;
    std::vector<double> r2_;
};

} // namespace velkora
