// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "model/kernels.h"

namespace velkora {

/// \brief The display velocity induced at one point by all records of a table, for routines that ask for
/// it at a few points at a time (the stream bands). Sources and vortices are evaluated in one vector loop
/// in table order, the dipoles in a vector loop of their own in the angle-free form; the terms are then
/// added in table order, as VelocityAt adds them, so a sum differs from the scalar one only by the dipole
/// term's last-place differences, and equals the scalar sum with DipoleVelocityAngleFree bit for bit.
class BatchedVelocitySum {
  public:
    explicit BatchedVelocitySum(const SingularityTable& table);

    /// \brief Sum of the records' display velocity kernels at (x, y), without the uniform flow.
    [[nodiscard]] Velocity at(double x, double y);

    /// \brief The most points one call of atPoints takes.
    static constexpr std::size_t MaxPoints = 5;
    /// \brief The sums at count points (at most MaxPoints) into out, each equal to at() at its point bit
    /// for bit; the points' additions in table order run side by side instead of one after the other.
    void atPoints(const double* xs, const double* ys, std::size_t count, Velocity* out);

    /// \brief The distance from (x, y) to the nearest record, NaN when there is none (or no distance has
    /// a value): some record lies within d of (x, y) exactly when nearest(x, y) <= d.
    [[nodiscard]] double nearest(double x, double y) const;

    /// \brief True when (x, y) lies within `distance` of some record's position (inclusive, or strictly
    /// closer when `inclusive` is false).
    [[nodiscard]] bool near(double x, double y, double distance, bool inclusive) const;

  private:
    /// Every record's term at (x, y) into tu and tv, in table order.
    void terms(double x, double y, double* tu, double* tv);

    struct Group {
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> k;          ///< -m / 2 pi, as the angle-free dipole term takes it
        std::vector<std::size_t> index; ///< table position of each record of the group
    };
    Group dipoles_;
    std::vector<double> allX_;
    std::vector<double> allY_;
    std::vector<double> allK_;
    std::vector<double> kind_;        ///< 0 a source, 1 a vortex, 2 a dipole or a kind that adds nothing
    std::vector<double> centreLimit_; ///< squared distance below which a kernel gives its centre value
    // Scratch: the terms of the records in table order (MaxPoints rows of them), and one group's dense
    // results.
    std::vector<double> termU_;
    std::vector<double> termV_;
    std::vector<double> denseU_;
    std::vector<double> denseV_;
};

} // namespace velkora
