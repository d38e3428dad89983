// SPDX-License-Identifier: MIT
// This file is compiled with -fno-math-errno (see CMakeLists.txt): without errno to set, the maths
// functions are pure and the loops below can call the vector versions declared here.
#include "visual/field_batch.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "model/kernels.h"
#include "visual/vector_maths.h"

namespace velkora {

namespace {

// Each helper computes every candidate result and then selects, so the loops hold no branches; the
// selections reproduce the guards of the scalar kernels in model/kernels.h exactly. A record's intensity
// over 2 pi is formed once per column rather than divided at every point (a vector division costs about
// as much as the logarithm), which moves a term by at most a unit in its last place.

/// OffsetAngle over a column: exactly +-pi/2 or 0 on the vertical axis, atan2 elsewhere.
inline double Angle(double dx, double dy) {
    const double a = ::atan2(dy, dx);
    const double axis = dy > 0.0 ? HalfPi : (dy < 0.0 ? -HalfPi : 0.0);
    return dx == 0.0 ? axis : a;
}

/// ln r as half the logarithm of r^2: no square root, and within a unit in the last place of the scalar
/// kernel's log(sqrt(r2)).
void AddSourcePotential(double dx, const double* __restrict dy, double q, double* __restrict sum,
                        std::size_t n) {
    const double k = 0.5 * q / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        double r2 = dx * dx + dy[i] * dy[i];
        r2 = r2 < CentreEpsilon ? CentreEpsilon : r2;
        sum[i] += ::log(r2) * k;
    }
}

void AddVortexPotential(double dx, const double* __restrict dy, double g, double* __restrict sum,
                        std::size_t n) {
    const double k = -g / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = Angle(dx, dy[i]) * k;
        sum[i] += r2 == 0.0 ? 0.0 : v;
    }
}

/// cos(theta) / r as dx / r^2: no angle and no square root (the cut-off r <= r0 is tested on r^2, see
/// SquaredLimit). The angle-free form differs from the scalar cos(atan2) by the last-place error of the
/// angle, at most a few 1e-16 of the term's size. Where r^2 overflows the scalar term is 0 (a finite
/// cosine over an infinite r), as it is here unless dx itself is infinite: that case is selected.
void AddDipolePotential(double dx, const double* __restrict dy, double m, double inside,
                        double* __restrict sum, std::size_t n) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const double k = m / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = dx / r2 * k;
        sum[i] += (r2 == 0.0 || r2 <= inside || r2 == far) ? 0.0 : v;
    }
}

void AddSourceStream(double dx, const double* __restrict dy, double q, double r0, double* __restrict sum,
                     std::size_t n) {
    const double inner = r0 * r0 / 20.0;
    const double k = q / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double general = r2 <= inner ? 0.0 : Angle(dx, dy[i]) * k;
        const double onAxis = dy[i] > 0.0 ? q / 4.0 : (dy[i] < 0.0 ? -q / 4.0 : general);
        sum[i] += dx == 0.0 ? onAxis : general;
    }
}

void AddVortexStream(double dx, const double* __restrict dy, double g, double r0, double* __restrict sum,
                     std::size_t n) {
    const double edge = r0 * r0 / 25.0;
    const double k = -g / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        double r2 = dx * dx + dy[i] * dy[i];
        r2 = r2 <= edge ? edge : r2;
        sum[i] += ::log10(r2) * k;
    }
}

/// sin(theta) / r as dy / r^2, as the potential's dipole.
void AddDipoleStream(double dx, const double* __restrict dy, double m, double inside, double* __restrict sum,
                     std::size_t n) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const double k = -m / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = dy[i] / r2 * k;
        sum[i] += (r2 == 0.0 || r2 <= inside || r2 == far) ? 0.0 : v;
    }
}

void AddSourceVelocity(double dx, const double* __restrict dy, double q, double* __restrict u,
                       double* __restrict v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double d = r2 * TwoPi;
        const bool centre = r2 < CentreEpsilon;
        u[i] += centre ? CentreMarker.u : q * dx / d;
        v[i] += centre ? CentreMarker.v : q * dy[i] / d;
    }
}

void AddVortexVelocity(double dx, const double* __restrict dy, double g, double* __restrict u,
                       double* __restrict v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double d = r2 * TwoPi;
        const bool centre = r2 <= CentreEpsilon;
        u[i] += centre ? 0.0 : -g * dy[i] / d;
        v[i] += centre ? 0.0 : g * dx / d;
    }
}

/// cos(2 theta) / r^2 = (a - b)(a + b) and sin(2 theta) / r^2 = 2 a b with (a, b) = (dx, dy) / r^2: no
/// angle, one division, and no overflow far away: where r^2 overflows, the scalar terms are 0 (a finite
/// cosine over an infinite r^2), as a and b are unless an offset is itself infinite, which is selected.
void AddDipoleVelocity(double dx, const double* __restrict dy, double m, double* __restrict u,
                       double* __restrict v, std::size_t n) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const double k = -m / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double r2 = dx * dx + dy[i] * dy[i];
        const double inv = 1.0 / r2;
        const double a = dx * inv;
        const double b = dy[i] * inv;
        const bool centre = r2 < CentreEpsilon;
        const double cu = r2 == far ? 0.0 : k * ((a - b) * (a + b));
        const double cv = r2 == far ? 0.0 : k * (2.0 * a * b);
        u[i] += centre ? CentreMarker.u : cu;
        v[i] += centre ? CentreMarker.v : cv;
    }
}

/// The largest squared distance whose square root is at most r, so that r2 <= SquaredLimit(r) says exactly
/// what sqrt(r2) <= r says: the square root is rounded correctly and so never decreases as r2 grows. A
/// negative r admits no distance; a NaN admits none either, as the comparison with it does.
double SquaredLimit(double r) {
    if (std::isnan(r)) return r;
    if (r < 0.0) return -1.0;
    double t = r * r;
    while (t > 0.0 && std::sqrt(t) > r)
        t = std::nextafter(t, 0.0);
    while (t < std::numeric_limits<double>::infinity()) {
        const double up = std::nextafter(t, std::numeric_limits<double>::infinity());
        if (std::sqrt(up) > r) break;
        t = up;
    }
    return t;
}

} // namespace

void EvaluateColumnBatched(const FlowModel& model, ScalarField field, double x, std::span<const double> ys,
                           std::span<double> out, ColumnScratch& scratch) {
    const std::size_t n = ys.size();
    const double r0 = model.cutoffRadius();
    scratch.a.resize(n);
    double* __restrict dy = scratch.a.data();
    const UniformFlow& f = model.uniform;

    if (field == ScalarField::SquaredSpeed) {
        scratch.b.resize(n);
        double* __restrict u = out.data();
        double* __restrict v = scratch.b.data();
        for (std::size_t i = 0; i < n; ++i)
            u[i] = v[i] = 0.0;
        for (const Singularity& s : model.table) {
            const double dx = x - s.x;
            for (std::size_t i = 0; i < n; ++i)
                dy[i] = ys[i] - s.y;
            switch (s.kind) {
            case Source:
                AddSourceVelocity(dx, dy, s.intensity, u, v, n);
                break;
            case Vortex:
                AddVortexVelocity(dx, dy, s.intensity, u, v, n);
                break;
            case Dipole:
                AddDipoleVelocity(dx, dy, s.intensity, u, v, n);
                break;
            default:
                break;
            }
        }
        const Velocity w = UniformVelocity(f);
        for (std::size_t i = 0; i < n; ++i) {
            const double uu = u[i] + w.u;
            const double vv = v[i] + w.v;
            u[i] = uu * uu + vv * vv;
        }
        return;
    }

    double* __restrict sum = out.data();
    for (std::size_t i = 0; i < n; ++i)
        sum[i] = 0.0;
    const bool potential = field == ScalarField::Potential;
    // The dipoles' cut-offs r <= R0 (potential) and r <= R0 / 2 (stream function) as bounds on r^2.
    const double dipoleInside = SquaredLimit(potential ? r0 : r0 / 2.0);
    for (const Singularity& s : model.table) {
        const double dx = x - s.x;
        for (std::size_t i = 0; i < n; ++i)
            dy[i] = ys[i] - s.y;
        switch (s.kind) {
        case Source:
            potential ? AddSourcePotential(dx, dy, s.intensity, sum, n)
                      : AddSourceStream(dx, dy, s.intensity, r0, sum, n);
            break;
        case Vortex:
            potential ? AddVortexPotential(dx, dy, s.intensity, sum, n)
                      : AddVortexStream(dx, dy, s.intensity, r0, sum, n);
            break;
        case Dipole:
            potential ? AddDipolePotential(dx, dy, s.intensity, dipoleInside, sum, n)
                      : AddDipoleStream(dx, dy, s.intensity, dipoleInside, sum, n);
            break;
        default:
            break;
        }
    }
    const double ca = std::cos(f.angle);
    const double sa = std::sin(f.angle);
    if (potential) {
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = sum[i] + f.speed * (x * ca + ys[i] * sa);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = sum[i] + f.speed * (ys[i] * ca - x * sa);
    }
}

} // namespace velkora
