// Compiled with -fno-math-errno (see CMakeLists.txt), so that the loops below can call the vector maths.
#include "visual/velocity_sum.h"

#include <algorithm>
#include <cmath>

extern "C" {
double atan2(double, double) noexcept __attribute__((simd("notinbranch")));
double sin(double) noexcept __attribute__((simd("notinbranch")));
double cos(double) noexcept __attribute__((simd("notinbranch")));
}

namespace velkora {

BatchedVelocitySum::BatchedVelocitySum(const SingularityTable& table) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(table.count); ++i) {
        const Singularity& s = table[static_cast<int>(i)];
        allX_.push_back(s.x);
        allY_.push_back(s.y);
        Group* g = s.kind == Source   ? &sources_
                   : s.kind == Vortex ? &vortices_
                   : s.kind == Dipole ? &dipoles_
                                      : nullptr;
        if (g == nullptr) continue; // other kinds add nothing
        g->x.push_back(s.x);
        g->y.push_back(s.y);
        g->k.push_back(s.intensity);
        g->index.push_back(i);
    }
    termU_.assign(allX_.size(), 0.0);
    termV_.assign(allX_.size(), 0.0);
    const std::size_t largest = std::max({sources_.x.size(), vortices_.x.size(), dipoles_.x.size()});
    denseU_.resize(largest);
    denseV_.resize(largest);
    angle_.resize(largest);
}

Velocity BatchedVelocitySum::at(double x, double y) {
    double* __restrict u = denseU_.data();
    double* __restrict v = denseV_.data();
    auto scatter = [&](const Group& g) {
        for (std::size_t j = 0; j < g.index.size(); ++j) {
            termU_[g.index[j]] = u[j];
            termV_[g.index[j]] = v[j];
        }
    };
    // The kernels of model/kernels.h, each computed unconditionally and then selected, so the loops
    // have no branches.
    {
        const Group& g = sources_;
        const std::size_t n = g.x.size();
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = x - g.x[j];
            const double dy = y - g.y[j];
            const double r2 = dx * dx + dy * dy;
            const double d = r2 * TwoPi;
            const bool centre = r2 < CentreEpsilon;
            u[j] = centre ? CentreMarker.u : g.k[j] * dx / d;
            v[j] = centre ? CentreMarker.v : g.k[j] * dy / d;
        }
        scatter(g);
    }
    {
        const Group& g = vortices_;
        const std::size_t n = g.x.size();
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = x - g.x[j];
            const double dy = y - g.y[j];
            const double r2 = dx * dx + dy * dy;
            const double d = r2 * TwoPi;
            const bool centre = r2 <= CentreEpsilon;
            u[j] = centre ? 0.0 : -g.k[j] * dy / d;
            v[j] = centre ? 0.0 : g.k[j] * dx / d;
        }
        scatter(g);
    }
    {
        const Group& g = dipoles_;
        const std::size_t n = g.x.size();
        double* __restrict t2 = angle_.data();
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = x - g.x[j];
            const double dy = y - g.y[j];
            const double a = ::atan2(dy, dx);
            const double axis = dy > 0.0 ? HalfPi : (dy < 0.0 ? -HalfPi : 0.0);
            t2[j] = 2.0 * (dx == 0.0 ? axis : a);
        }
        // Cosine and sine in separate loops: together they would become one scalar sincos call.
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = x - g.x[j];
            const double dy = y - g.y[j];
            const double r2 = dx * dx + dy * dy;
            const double c = -g.k[j] * ::cos(t2[j]) / (r2 * TwoPi);
            u[j] = r2 < CentreEpsilon ? CentreMarker.u : c;
        }
        for (std::size_t j = 0; j < n; ++j) {
            const double dx = x - g.x[j];
            const double dy = y - g.y[j];
            const double r2 = dx * dx + dy * dy;
            const double s = -g.k[j] * ::sin(t2[j]) / (r2 * TwoPi);
            v[j] = r2 < CentreEpsilon ? CentreMarker.v : s;
        }
        scatter(g);
    }
    double su = 0.0;
    double sv = 0.0;
    for (std::size_t i = 0; i < termU_.size(); ++i) {
        su += termU_[i];
        sv += termV_[i];
    }
    return {su, sv};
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
