// SPDX-License-Identifier: MIT
// Compiled with -fno-math-errno (see CMakeLists.txt), so that the square roots below stay in vector loops.
#include "visual/velocity_sum.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velkora {

BatchedVelocitySum::BatchedVelocitySum(const SingularityTable& table) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(table.count); ++i) {
        const Singularity& s = table[static_cast<int>(i)];
        allX_.push_back(s.x);
        allY_.push_back(s.y);
        allK_.push_back(s.intensity);
        // Sources and vortices are evaluated in table order in one loop; dipoles in a group of their own;
        // any other kind adds nothing.
        kind_.push_back(s.kind == Source ? 0.0 : s.kind == Vortex ? 1.0 : 2.0);
        centreLimit_.push_back(s.kind == Vortex ? std::nextafter(CentreEpsilon, 1.0) : CentreEpsilon);
        if (s.kind != Dipole) continue;
        dipoles_.x.push_back(s.x);
        dipoles_.y.push_back(s.y);
        dipoles_.k.push_back(-s.intensity / TwoPi);
        dipoles_.index.push_back(i);
    }
    termU_.assign(allX_.size() * MaxPoints, 0.0);
    termV_.assign(allX_.size() * MaxPoints, 0.0);
    denseU_.resize(dipoles_.x.size());
    denseV_.resize(dipoles_.x.size());
}

namespace {

/// Adds up the terms of P points (row p of n terms each) in table order, the P sums side by side.
template <std::size_t P> void SumRows(const double* tu, const double* tv, std::size_t n, Velocity* out) {
    double su[P] = {};
    double sv[P] = {};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t p = 0; p < P; ++p) {
            su[p] += tu[p * n + i];
            sv[p] += tv[p * n + i];
        }
    }
    for (std::size_t p = 0; p < P; ++p)
        out[p] = {su[p], sv[p]};
}

/// The source and vortex kernels with their own operations, straight into table order; a dipole or a
/// record of another kind gets 0 (the dipoles' terms are written afterwards).
void SourcesAndVortices(std::size_t n, const double* __restrict px, const double* __restrict py,
                        const double* __restrict pk, const double* __restrict kind,
                        const double* __restrict limit, double* __restrict ou, double* __restrict ov,
                        double x, double y) {
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const double r2 = dx * dx + dy * dy;
        const double d = r2 * TwoPi;
        const bool vortex = kind[i] == 1.0;
        const bool summed = kind[i] != 2.0;
        const double kdx = pk[i] * dx;
        const double kdy = pk[i] * dy;
        const double mkdy = -pk[i] * dy;
        const double qu = (vortex ? mkdy : kdx) / d;
        const double qv = (vortex ? kdx : kdy) / d;
        const bool centre = r2 < limit[i];
        const double cu = vortex ? 0.0 : CentreMarker.u;
        const double cv = vortex ? 0.0 : CentreMarker.v;
        const double ru = centre ? cu : qu;
        const double rv = centre ? cv : qv;
        ou[i] = summed ? ru : 0.0;
        ov[i] = summed ? rv : 0.0;
    }
}

} // namespace

Velocity BatchedVelocitySum::at(double x, double y) {
    Velocity sum;
    atPoints(&x, &y, 1, &sum);
    return sum;
}

void BatchedVelocitySum::atPoints(const double* xs, const double* ys, std::size_t count, Velocity* out) {
    const std::size_t n = allX_.size();
    count = std::min(count, MaxPoints);
    for (std::size_t p = 0; p < count; ++p)
        terms(xs[p], ys[p], termU_.data() + p * n, termV_.data() + p * n);
    const double* tu = termU_.data();
    const double* tv = termV_.data();
    switch (count) {
    case 1:
        return SumRows<1>(tu, tv, n, out);
    case 2:
        return SumRows<2>(tu, tv, n, out);
    case 3:
        return SumRows<3>(tu, tv, n, out);
    case 4:
        return SumRows<4>(tu, tv, n, out);
    case 5:
        return SumRows<5>(tu, tv, n, out);
    default:
        return;
    }
}

void BatchedVelocitySum::terms(double x, double y, double* tu, double* tv) {
    double* __restrict u = denseU_.data();
    double* __restrict v = denseV_.data();
    auto scatter = [&](const Group& g) {
        for (std::size_t j = 0; j < g.index.size(); ++j) {
            tu[g.index[j]] = u[j];
            tv[g.index[j]] = v[j];
        }
    };
    // The kernels of model/kernels.h, each computed unconditionally and then selected, so the loops
    // have no branches: sources and vortices straight into table order (a vortex's centre test includes
    // the distance itself: d2 <= e is d2 < the next double above e), dipoles through their group in the
    // angle-free form, which needs no maths call.
    SourcesAndVortices(allX_.size(), allX_.data(), allY_.data(), allK_.data(), kind_.data(),
                       centreLimit_.data(), tu, tv, x, y);
    {
        const Group& g = dipoles_;
        const std::size_t n = g.x.size();
        for (std::size_t j = 0; j < n; ++j) {
            const Velocity w = DisplayKernels::DipoleVelocityAngleFree(x - g.x[j], y - g.y[j], g.k[j]);
            u[j] = w.u;
            v[j] = w.v;
        }
        scatter(g);
    }
}

double BatchedVelocitySum::nearest(double x, double y) const {
    // The smallest squared distance that has a value; the square root of the smallest is the smallest
    // square root, so comparing it with a distance tells whether any record lies within that distance. A
    // squared distance is +0, positive, +inf or NaN, so the order of its bits as an unsigned integer is the
    // order of the values, with every NaN above +inf: an integer minimum, which runs in vector registers.
    const double* __restrict px = allX_.data();
    const double* __restrict py = allY_.data();
    const std::size_t n = allX_.size();
    std::uint64_t smallest = ~std::uint64_t{0};
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(dx * dx + dy * dy);
        smallest = bits < smallest ? bits : smallest;
    }
    if (smallest > std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity()))
        return std::numeric_limits<double>::quiet_NaN();
    return std::sqrt(std::bit_cast<double>(smallest));
}

bool BatchedVelocitySum::near(double x, double y, double distance, bool inclusive) const {
    // An integer OR over the records keeps the loop a vector loop.
    const double* __restrict px = allX_.data();
    const double* __restrict py = allY_.data();
    const std::size_t n = allX_.size();
    int hit = 0;
    if (inclusive) {
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = x - px[i];
            const double dy = y - py[i];
            hit |= static_cast<int>(std::sqrt(dx * dx + dy * dy) <= distance);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const double dx = x - px[i];
            const double dy = y - py[i];
            hit |= static_cast<int>(std::sqrt(dx * dx + dy * dy) < distance);
        }
    }
    return hit != 0;
}

} // namespace velkora
