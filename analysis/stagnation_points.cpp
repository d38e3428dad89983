// SPDX-License-Identifier: MIT
#include "analysis/stagnation_points.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/kernels.h"

namespace velkora {

namespace {

using Complex = std::complex<double>;

bool IsFlowRecord(const Singularity& s) {
    return s.kind == Source || s.kind == Vortex || s.kind == Dipole;
}

/// Derivative w' of one record's conjugate velocity w = u - iv at the offset z: a source q/(2 pi z), a
/// vortex -i G/(2 pi z), a dipole -m/(2 pi z^2).
Complex KernelDerivative(const Singularity& s, Complex z) {
    switch (s.kind) {
    case Source:
        return -s.intensity / (TwoPi * z * z);
    case Vortex:
        return Complex(0.0, s.intensity) / (TwoPi * z * z);
    case Dipole:
        return 2.0 * s.intensity / (TwoPi * z * z * z);
    default:
        return {0.0, 0.0};
    }
}

Complex DerivativeAt(const FlowModel& m, Complex z) {
    Complex d{0.0, 0.0};
    for (const Singularity& s : m.table)
        d += KernelDerivative(s, z - Complex(s.x, s.y));
    return d;
}

Complex ConjugateVelocityAt(const FlowModel& m, Complex z) {
    const Velocity w = VelocityAt(m, z.real(), z.imag(), KernelSet::Display);
    return {w.u, -w.v};
}

/// The conjugate velocity u - iv from the closed forms in z (a source Q/(2 pi z), a vortex -i G/(2 pi z),
/// a dipole -m/(2 pi z^2)): the display kernels' values away from the centres, without their angles, whose
/// sine, cosine and arc tangent would cost most of the search. Only the seeds come from it; Newton and the
/// acceptance test use the display kernels themselves.
Complex SeedVelocityAt(const FlowModel& m, Complex z) {
    // Not std::polar: the speed may be negative.
    Complex w(m.uniform.speed * std::cos(m.uniform.angle), -m.uniform.speed * std::sin(m.uniform.angle));
    for (const Singularity& s : m.table) {
        const Complex d = z - Complex(s.x, s.y);
        switch (s.kind) {
        case Source:
            w += s.intensity / (TwoPi * d);
            break;
        case Vortex:
            w += Complex(0.0, -s.intensity) / (TwoPi * d);
            break;
        case Dipole:
            w += -s.intensity / (TwoPi * d * d);
            break;
        default:
            break;
        }
    }
    return w;
}

/// The sum of the terms' magnitudes at z: the speed a zero has cancelled, so that "zero" is judged
/// relative to the flow around it and not in absolute units.
double TermScale(const FlowModel& m, Complex z) {
    double scale = std::fabs(m.uniform.speed);
    for (const Singularity& s : m.table) {
        if (!IsFlowRecord(s)) continue;
        const double r = std::abs(z - Complex(s.x, s.y));
        const double power = s.kind == Dipole ? r * r : r;
        scale += std::fabs(s.intensity) / (TwoPi * power);
    }
    return scale;
}

/// Newton's method on w(z) = 0. Since w is analytic, w/w' is exactly the step of the two-dimensional
/// Newton method on (u, v) with the analytic Jacobian.
bool Newton(const FlowModel& m, Complex& z, double size) {
    for (int k = 0; k < 80; ++k) {
        const Complex w = ConjugateVelocityAt(m, z);
        if (!std::isfinite(w.real()) || !std::isfinite(w.imag())) return false;
        if (w == Complex(0.0, 0.0)) return true;
        const Complex d = DerivativeAt(m, z);
        if (!std::isfinite(d.real()) || !std::isfinite(d.imag()) || d == Complex(0.0, 0.0)) return false;
        Complex step = w / d;
        const double length = std::abs(step);
        if (!std::isfinite(length)) return false;
        if (length > size) step *= size / length; // a flat stretch must not throw the iterate far away
        z -= step;
        if (std::abs(z) > 1e6 * size + 1e6) return false;
        if (length <= 1e-14 * (size + std::abs(z))) break;
    }
    const Complex w = ConjugateVelocityAt(m, z);
    return std::abs(w) <= 1e-8 * TermScale(m, z);
}

} // namespace

bool IsFluidAtRest(const FlowModel& model) {
    if (model.uniform.speed != 0.0) return false;
    return std::all_of(model.table.begin(), model.table.end(),
                       [](const Singularity& s) { return !IsFlowRecord(s) || s.intensity == 0.0; });
}

VelocityJacobian VelocityJacobianAt(const FlowModel& model, double x, double y) {
    const Complex d = DerivativeAt(model, Complex(x, y));
    return {d.real(), -d.imag(), -d.imag(), -d.real()};
}

std::vector<StagnationPoint> FindStagnationPoints(const FlowModel& model, const ViewBounds& view) {
    std::vector<StagnationPoint> points;
    const double width = view.xmax - view.xmin;
    const double height = view.ymax - view.ymin;
    if (!(width > 0.0) || !(height > 0.0) || !std::isfinite(width) || !std::isfinite(height)) return points;
    const auto flowRecords = std::count_if(model.table.begin(), model.table.end(),
                                           [](const Singularity& s) { return IsFlowRecord(s); });
    if (flowRecords == 0) return points;     // a uniform flow alone stagnates nowhere, or everywhere
    if (IsFluidAtRest(model)) return points; // every point stagnates: none is a point of its own
    const double size = std::max(width, height);

    // The seed grid resolves the closest pair of singularities: between two of them a zero may sit at a
    // fraction of their distance.
    double spacing = size;
    for (int i = 0; i < model.table.count; ++i) {
        for (int j = i + 1; j < model.table.count; ++j) {
            const double d =
                std::hypot(model.table[i].x - model.table[j].x, model.table[i].y - model.table[j].y);
            if (d > 0.0 && d < spacing) spacing = d;
        }
    }
    const double h = std::max(std::min(size / 200.0, spacing / 4.0), size / 600.0);
    // One cell beyond the view on every side, so a zero on the edge is still an interior minimum.
    const int nx = static_cast<int>(std::ceil(width / h)) + 3;
    const int ny = static_cast<int>(std::ceil(height / h)) + 3;
    const double x0 = view.xmin - h;
    const double y0 = view.ymin - h;
    std::vector<double> speed2(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
    auto at = [&](int i, int j) -> double& { return speed2[static_cast<std::size_t>(j) * nx + i]; };
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            at(i, j) = std::norm(SeedVelocityAt(model, Complex(x0 + i * h, y0 + j * h)));
        }
    }

    // |w| of an analytic function has no local minimum except at its zeros, so the grid's local minima of
    // the speed are the seeds worth a Newton iteration.
    std::vector<Complex> seeds;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const double s = at(i, j);
            if (!std::isfinite(s)) continue;
            bool minimum = true;
            bool higherNeighbour = false;
            for (int dj = -1; dj <= 1 && minimum; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int a = i + di;
                    const int b = j + dj;
                    if ((di == 0 && dj == 0) || a < 0 || b < 0 || a >= nx || b >= ny) continue;
                    if (at(a, b) < s) {
                        minimum = false;
                        break;
                    }
                    if (at(a, b) > s) higherNeighbour = true;
                }
            }
            // A node as slow as all its neighbours lies on a plateau, not in a dip: seeding every node of
            // a flat stretch would cost a Newton run each and find nothing a dip's seed does not.
            if (minimum && higherNeighbour) seeds.emplace_back(x0 + i * h, y0 + j * h);
        }
    }
    // A zero much closer to its singularity, or to a close pair, than a grid cell shows no minimum on the
    // grid: rings just outside the core, at fractions of the distance to the nearest neighbour and at half
    // a cell catch it, where they are finer than the grid.
    for (int i = 0; i < model.table.count; ++i) {
        const Singularity& s = model.table[i];
        if (!IsFlowRecord(s)) continue;
        double nearest = size;
        for (int j = 0; j < model.table.count; ++j) {
            const double d = std::hypot(s.x - model.table[j].x, s.y - model.table[j].y);
            if (j != i && d > 0.0 && d < nearest) nearest = d;
        }
        for (const double radius :
             {1.5 * model.coreRadius, 3.0 * model.coreRadius, nearest / 4.0, nearest / 2.0, h / 2.0}) {
            if (!(radius > 0.0) || radius >= 2.0 * h) continue; // the grid resolves wider rings
            // As on the grid, only the ring's dips in the speed are worth a Newton run: a zero near the
            // ring shows as one, and the rest of the ring leads to the same zeros or to none.
            std::array<Complex, 12> ring;
            std::array<double, 12> speed2OnRing;
            for (int k = 0; k < 12; ++k) {
                const double angle = TwoPi * (k + 0.5) / 12.0;
                ring[k] = Complex(s.x + radius * std::cos(angle), s.y + radius * std::sin(angle));
                const Velocity w = VelocityAt(model, ring[k].real(), ring[k].imag(), KernelSet::Display);
                speed2OnRing[k] = w.u * w.u + w.v * w.v;
            }
            for (int k = 0; k < 12; ++k) {
                const double here = speed2OnRing[k];
                const double before = speed2OnRing[(k + 11) % 12];
                const double after = speed2OnRing[(k + 1) % 12];
                if (!std::isfinite(here) || !(here <= before && here <= after)) continue;
                if (here == before && here == after) continue; // flat along the ring: no dip here
                seeds.push_back(ring[k]);
            }
        }
    }

    const double mergeDistance = 1e-7 * size;
    const double edge = 1e-12 * size;
    // Points already found, bucketed by cells of the merge distance: a new point looks only in its own
    // cell and the eight around it, so merging stays near-linear in the number of points.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> buckets;
    auto cell = [&](double v) { return static_cast<std::int64_t>(std::floor(v / mergeDistance)); };
    auto key = [](std::int64_t cx, std::int64_t cy) {
        return (static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(cy);
    };
    for (Complex z : seeds) {
        if (!Newton(model, z, size)) continue;
        const double x = z.real();
        const double y = z.imag();
        if (x < view.xmin - edge || x > view.xmax + edge || y < view.ymin - edge || y > view.ymax + edge)
            continue;
        const bool inCore = std::any_of(model.table.begin(), model.table.end(), [&](const Singularity& s) {
            return IsFlowRecord(s) && std::hypot(x - s.x, y - s.y) <= model.coreRadius;
        });
        if (inCore) continue;
        const std::int64_t cx = cell(x);
        const std::int64_t cy = cell(y);
        bool known = false;
        for (std::int64_t dx = -1; dx <= 1 && !known; ++dx) {
            for (std::int64_t dy = -1; dy <= 1 && !known; ++dy) {
                const auto found = buckets.find(key(cx + dx, cy + dy));
                if (found == buckets.end()) continue;
                known = std::any_of(found->second.begin(), found->second.end(), [&](std::size_t k) {
                    return std::hypot(x - points[k].x, y - points[k].y) <= mergeDistance;
                });
            }
        }
        if (known) continue;
        buckets[key(cx, cy)].push_back(points.size());
        points.push_back({x, y, PressureAt(model, x, y, KernelSet::Display)});
    }

    // Order by x, then y; x values that differ only by the iteration's last digits count as equal, so
    // points on one vertical line come out by y whichever side of it Newton ended.
    auto column = [&](double x) { return std::llround(x / mergeDistance); };
    std::sort(points.begin(), points.end(), [&](const StagnationPoint& a, const StagnationPoint& b) {
        const long long ca = column(a.x);
        const long long cb = column(b.x);
        if (ca != cb) return ca < cb;
        return a.y < b.y;
    });
    return points;
}

} // namespace velkora
