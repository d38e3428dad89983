// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "model/flow_model.h"
#include "visual/estimate_maths.h"
#include "visual/field_grid.h"

namespace velkora {

/// \brief Estimates of the potential, the stream function or the squared speed on the columns of one grid,
/// and the bound within which each lies of what EvaluateColumnBatched gives at that point: the same terms
/// in table order, formed in single precision four points to a 128-bit vector, and summed in double
/// precision (the squared speed's velocity in single). A colour map paints a cell from its estimate where
/// every value within the bound has the same palette entry; where an estimate cannot say (within a hair
/// of a centre or a cut-off radius, on a record's vertical axis, offsets beyond 1e17) it is NaN or its
/// bound infinite, and the cell is evaluated exactly.
///
/// The rows' offsets from every record are the same in every column: they are rounded to single precision
/// once, here, rather than at every column.
class FieldEstimates {
  public:
    /// \brief ys are the grid's rows, the same in every column (they must outlive the estimates); samples
    /// bound every sample of the grid (the potential's and the stream function's bounds hold over it, see
    /// EstimateBound).
    FieldEstimates(const FlowModel& model, ScalarField field, std::span<const double> ys,
                   const ViewBounds& samples);

    /// \brief The estimates of column x into out and their bounds into bounds, one per row.
    void column(double x, std::span<double> out, std::span<double> bounds);

  private:
    using Floats = estimate_maths::Floats;
    using Doubles = estimate_maths::Doubles;

    /// The terms of every record summed into sums_; false where some record's terms cannot be estimated.
    bool sumTerms(double x);
    /// The velocity of every record summed into u_ and v_, their terms' sizes into size_.
    void sumVelocity(double x);

    const FlowModel& model_;
    ScalarField field_;
    std::span<const double> ys_;
    std::size_t rows_;
    std::size_t lanes_;         ///< vectors of four rows, the last padded with copies of the last row
    double bound_ = 0.0;        ///< the potential's or the stream function's bound, the same everywhere
    double recordX_ = 0.0;      ///< the largest |x| of a record
    bool estimable_ = true;     ///< every intensity and cut-off within single precision's reach
    std::vector<Floats> dy_;    ///< the rows' y offsets from each record in turn, lanes_ vectors each
    std::vector<Doubles> sums_; ///< a column's sums, two rows to a vector
    std::vector<Floats> u_;     ///< the squared speed's velocity, four rows to a vector
    std::vector<Floats> v_;
    std::vector<Floats> size_;
};

/// \brief How far an estimate of the potential or the stream function may lie from the exact value at any
/// sample within the bounds: the estimated terms' errors, and the rounding of both sums. Infinite where no
/// bound is known (a cut-off radius of 0). The squared speed's bounds are per point (FieldEstimates).
[[nodiscard]] double EstimateBound(const FlowModel& model, ScalarField field, const ViewBounds& samples);

/// \brief Whether the colour maps estimate first and evaluate exactly only where an estimate leaves a
/// cell's colour in doubt: where the maths library has no vector versions (the browser), the estimates
/// cost well under half as much as the exact kernels; with them the exact kernels already fill the vectors.
[[nodiscard]] bool EstimateMapsFirst();

} // namespace velkora
