// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include "model/flow_model.h"
#include "visual/field_grid.h"

namespace velkora {

/// \brief Scratch arrays of one column evaluation, kept by the caller so columns allocate nothing.
struct ColumnScratch {
    std::vector<double> b;
};

/// \brief The field at the points (x, ys[r]) of one column, into out[r]. The records are taken one at a time
/// in table order and each kind's kernel runs over the whole column in a loop the compiler turns into
/// vector code (the vector maths library stands in for the scalar atan2, log and log10), so each point's
/// sum is formed in the scalar routines' order. The dipoles and the source's potential use algebraically
/// equal forms without angles or square roots (dx / r^2 for cos(theta) / r, half of ln r^2 for ln r). The
/// values agree with ScalarFieldAt to within a few units in the last place of each term's size, and every
/// guard near a centre selects exactly what the scalar kernels select.
void EvaluateColumnBatched(const FlowModel& model, ScalarField field, double x, std::span<const double> ys,
                           std::span<double> out, ColumnScratch& scratch);

/// \brief Whether a point's exact value is the same evaluated alone (EvaluatePointsBatched) as in its
/// column (EvaluateColumnBatched), bit for bit: where the maths has no vector versions, every lane and the
/// scalar remainder of a loop take the same operations; with them, a column's last few points take the
/// scalar functions and its others the vector ones.
[[nodiscard]] bool ExactPointsMatchColumns();

/// \brief Block arrays of a scattered evaluation, kept by the caller so blocks allocate nothing.
struct PointScratch {
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> dx;
    std::vector<double> u;
    std::vector<double> v;
};

/// \brief The field at the scattered points (xs[i], ys[i]) into out[i], in the same vector loops as a column.
/// Every point takes a vector lane of its own (blocks are padded to whole vectors), so a point's value is the
/// same alone or anywhere in any batch; it agrees with ScalarFieldAt to a few units in the last place.
void EvaluatePointsBatched(const FlowModel& model, ScalarField field, std::span<const double> xs,
                           std::span<const double> ys, std::span<double> out, PointScratch& scratch);

/// \brief The field on the mesh of columns xs and rows ys into out[r * rowStride + c], a column at a time as
/// the colour maps evaluate, each column padded as a batch of scattered points is: every value equals
/// EvaluatePointsBatched's at that point, bit for bit, at a column's lower cost.
void EvaluateMeshBatched(const FlowModel& model, ScalarField field, std::span<const double> xs,
                         std::span<const double> ys, std::span<double> out, std::size_t rowStride,
                         PointScratch& scratch);

/// \brief The superposed velocity (uniform flow included) at the scattered points into u[i], v[i], as
/// EvaluatePointsBatched evaluates: the u and v whose squared sum is its SquaredSpeed.
void EvaluateVelocityPointsBatched(const FlowModel& model, std::span<const double> xs,
                                   std::span<const double> ys, std::span<double> u, std::span<double> v,
                                   PointScratch& scratch);

} // namespace velkora
