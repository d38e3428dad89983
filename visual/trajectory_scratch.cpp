// SPDX-License-Identifier: MIT
// Compiled with -fno-math-errno (see CMakeLists.txt), so that the dipoles' loops can call the vector maths.
#include "visual/trajectory_scratch.h"

#include <cmath>

#include "model/kernels.h"
#include "visual/vector_maths.h"

namespace velkora {

namespace {

/// The source and vortex kernels of PictureVelocity in one branch-free loop that the compiler turns into
/// vector instructions, each dividing by 2 pi r^2 through one reciprocal (within an ulp of the two
/// quotients); a dipole's slot gets a value that its own kernel then replaces.
void SourcesAndVortices(std::size_t count, const double* __restrict px, const double* __restrict py,
                        const double* __restrict pk, const double* __restrict vortex,
                        const double* __restrict centreLimit, double* __restrict u, double* __restrict v,
                        double* __restrict r2, double x, double y) {
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x - px[i];
        const double dy = y - py[i];
        const double d2 = dx * dx + dy * dy;
        const double inv = 1.0 / (d2 * TwoPi);
        const bool isVortex = vortex[i] != 0.0;
        // Every arm computed before it is chosen, so that the choices need no branches.
        const double kdx = pk[i] * dx;
        const double kdy = pk[i] * dy;
        const double mkdy = -pk[i] * dy;
        const double qu = (isVortex ? mkdy : kdx) * inv;
        const double qv = (isVortex ? kdx : kdy) * inv;
        // Within the centre distance a source gives the centre marker, a vortex nothing; a vortex's own
        // test includes the distance itself.
        const bool centre = d2 < centreLimit[i];
        const double cu = isVortex ? 0.0 : CentreMarker.u;
        const double cv = isVortex ? 0.0 : CentreMarker.v;
        u[i] = centre ? cu : qu;
        v[i] = centre ? cv : qv;
        r2[i] = d2;
    }
}

} // namespace

TrajectoryScratch::TrajectoryScratch(const SingularityTable& table) {
    for (const Singularity& s : table) {
        if (s.kind == Dipole) {
            dipoleIndex_.push_back(x_.size());
            dipoleX_.push_back(s.x);
            dipoleY_.push_back(s.y);
            dipoleK_.push_back(s.intensity);
        }
        x_.push_back(s.x);
        y_.push_back(s.y);
        k_.push_back(s.intensity);
        vortex_.push_back(s.kind == Vortex ? 1.0 : 0.0);
        // d2 <= e is d2 < the next double above e.
        centreLimit_.push_back(s.kind == Vortex ? std::nextafter(CentreEpsilon, 1.0) : CentreEpsilon);
    }
    angle_.resize(dipoleX_.size());
    dipoleU_.resize(dipoleX_.size());
    dipoleV_.resize(dipoleX_.size());
    u_.resize(x_.size());
    v_.resize(x_.size());
    r2_.resize(x_.size());
}

void TrajectoryScratch::evaluate(double x, double y) {
    SourcesAndVortices(x_.size(), x_.data(), y_.data(), k_.data(), vortex_.data(), centreLimit_.data(),
                       u_.data(), v_.data(), r2_.data(), x, y);
    // The dipole kernel's own operations, its angle on the axes included, in three loops: sine and cosine
    // of one angle in one loop would become one scalar sincos call.
    const std::size_t n = dipoleX_.size();
    const double* __restrict gx = dipoleX_.data();
    const double* __restrict gy = dipoleY_.data();
    const double* __restrict gk = dipoleK_.data();
    double* __restrict t2 = angle_.data();
    double* __restrict du = dipoleU_.data();
    double* __restrict dv = dipoleV_.data();
    for (std::size_t j = 0; j < n; ++j) {
        const double dx = x - gx[j];
        const double dy = y - gy[j];
        const double a = field_maths::Atan2(dy, dx);
        const double axis = dy > 0.0 ? HalfPi : (dy < 0.0 ? -HalfPi : 0.0);
        t2[j] = 2.0 * (dx == 0.0 ? axis : a);
    }
    for (std::size_t j = 0; j < n; ++j) {
        const double dx = x - gx[j];
        const double dy = y - gy[j];
        const double r2 = dx * dx + dy * dy;
        const double c = -gk[j] * ::cos(t2[j]) / (r2 * TwoPi);
        du[j] = r2 < CentreEpsilon ? CentreMarker.u : c;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const double dx = x - gx[j];
        const double dy = y - gy[j];
        const double r2 = dx * dx + dy * dy;
        const double s = -gk[j] * ::sin(t2[j]) / (r2 * TwoPi);
        dv[j] = r2 < CentreEpsilon ? CentreMarker.v : s;
    }
    for (std::size_t j = 0; j < n; ++j) {
        u_[dipoleIndex_[j]] = du[j];
        v_[dipoleIndex_[j]] = dv[j];
    }
}

} // namespace velkora
