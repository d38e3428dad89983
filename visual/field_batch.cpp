// SPDX-License-Identifier: MIT
// This file is compiled with -fno-math-errno (see CMakeLists.txt): without errno to set, the maths
// functions are pure and the loops below can call the vector versions declared here.
#include "visual/field_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#include "model/kernels.h"
#include "visual/vector_maths.h"

namespace velkora {

namespace {

// The loops that take a logarithm or an angle run four points at a time where the compiler takes the hint
// (clang, the browser's): two vectors of doubles in flight, whose long chains of dependent operations in
// the branch-free maths then overlap (a few per cent faster there). It changes no value: every lane takes the
// same operations.
#if defined(__clang__)
#define FOUR_POINTS_AT_A_TIME _Pragma("clang loop vectorize_width(4)")
#else
#define FOUR_POINTS_AT_A_TIME
#endif

// A column shares one x offset between its points; scattered points have one each. The kernels below take
// either, through At, so both evaluations run the same formulas.
inline double At(double dx, std::size_t) {
    return dx;
}
inline double At(const double* __restrict dx, std::size_t i) {
    return dx[i];
}

// Each helper computes every candidate result and then selects, so the loops hold no branches; the
// selections reproduce the guards of the scalar kernels in model/kernels.h exactly. A record's intensity
// over 2 pi is formed once per column rather than divided at every point (a vector division costs about
// as much as the logarithm), which moves a term by at most a unit in its last place.

/// The points' offsets from a record along y, formed where the kernels read them: a separate pass would
/// store and load each again, for one subtraction.
struct RowOffsets {
    const double* __restrict ys;
    double sy;
    [[gnu::always_inline]] double operator[](std::size_t i) const { return ys[i] - sy; }
};

/// OffsetAngle over a column: exactly +-pi/2 or 0 on the vertical axis, atan2 elsewhere. Inlined however
/// large the arc tangent is, as a call would keep the loop from becoming vector code.
[[gnu::always_inline]] inline double Angle(double dx, double dy) {
    const double a = field_maths::Atan2(dy, dx);
    const double axis = dy > 0.0 ? HalfPi : (dy < 0.0 ? -HalfPi : 0.0);
    return dx == 0.0 ? axis : a;
}

/// ln r as half the logarithm of r^2: no square root, and within a unit in the last place of the scalar
/// kernel's log(sqrt(r2)).
template <typename DX>
void AddSourcePotential(DX dxs, RowOffsets dy, double q, double* __restrict sum, std::size_t n) {
    const double k = 0.5 * q / TwoPi;
    FOUR_POINTS_AT_A_TIME
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        double r2 = dx * dx + dy[i] * dy[i];
        r2 = r2 < CentreEpsilon ? CentreEpsilon : r2;
        sum[i] += field_maths::Log(r2) * k;
    }
}

template <typename DX>
void AddVortexPotential(DX dxs, RowOffsets dy, double g, double* __restrict sum, std::size_t n) {
    const double k = -g / TwoPi;
    FOUR_POINTS_AT_A_TIME
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = Angle(dx, dy[i]) * k;
        sum[i] += r2 == 0.0 ? 0.0 : v;
    }
}

/// cos(theta) / r as dx / r^2: no angle and no square root (the cut-off r <= r0 is tested on r^2, see
/// SquaredLimit). The angle-free form differs from the scalar cos(atan2) by the last-place error of the
/// angle, at most a few 1e-16 of the term's size. Where r^2 overflows the scalar term is 0 (a finite
/// cosine over an infinite r), as it is here unless dx itself is infinite: that case is selected.
template <typename DX>
void AddDipolePotential(DX dxs, RowOffsets dy, double m, double inside, double* __restrict sum,
                        std::size_t n) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const double k = m / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = dx / r2 * k;
        sum[i] += (r2 == 0.0 || r2 <= inside || r2 == far) ? 0.0 : v;
    }
}

template <typename DX>
void AddSourceStream(DX dxs, RowOffsets dy, double q, double r0, double* __restrict sum, std::size_t n) {
    const double inner = r0 * r0 / 20.0;
    const double k = q / TwoPi;
    // The axis values formed once and the angle at every point before the selections: either formed inside
    // a selection leaves a branch in the loop, and a loop with a branch and a call is not vectorised.
    const double up = q / 4.0;
    const double down = -q / 4.0;
    // A column off the source's vertical axis (nearly every one) needs no axis values: there the angle is
    // the arc tangent's.
    if constexpr (std::is_same_v<DX, double>) {
        if (dxs != 0.0) {
            FOUR_POINTS_AT_A_TIME
            for (std::size_t i = 0; i < n; ++i) {
                const double r2 = dxs * dxs + dy[i] * dy[i];
                const double angle = field_maths::Atan2(dy[i], dxs) * k;
                sum[i] += r2 <= inner ? 0.0 : angle;
            }
            return;
        }
    }
    FOUR_POINTS_AT_A_TIME
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        const double r2 = dx * dx + dy[i] * dy[i];
        const double angle = Angle(dx, dy[i]) * k;
        const double general = r2 <= inner ? 0.0 : angle;
        const double onAxis = dy[i] > 0.0 ? up : (dy[i] < 0.0 ? down : general);
        sum[i] += dx == 0.0 ? onAxis : general;
    }
}

template <typename DX>
void AddVortexStream(DX dxs, RowOffsets dy, double g, double r0, double* __restrict sum, std::size_t n) {
    const double edge = r0 * r0 / 25.0;
    const double k = -g / TwoPi;
    FOUR_POINTS_AT_A_TIME
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        double r2 = dx * dx + dy[i] * dy[i];
        r2 = r2 <= edge ? edge : r2;
        sum[i] += field_maths::Log10(r2) * k;
    }
}

/// sin(theta) / r as dy / r^2, as the potential's dipole.
template <typename DX>
void AddDipoleStream(DX dxs, RowOffsets dy, double m, double inside, double* __restrict sum, std::size_t n) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const double k = -m / TwoPi;
    for (std::size_t i = 0; i < n; ++i) {
        const double dx = At(dxs, i);
        const double r2 = dx * dx + dy[i] * dy[i];
        const double v = dy[i] / r2 * k;
        sum[i] += (r2 == 0.0 || r2 <= inside || r2 == far) ? 0.0 : v;
    }
}

/// The velocity terms of a source and a vortex, as the display kernels' in model/kernels.h with their
/// guards as selections. T is a vector of doubles (the register blocks) or a double (a column's last few
/// points).
template <typename T> VelocityLanes<T> SourceTerm(T dx, T dy, double q) {
    const T r2 = dx * dx + dy * dy;
    const T d = r2 * TwoPi;
    const auto centre = r2 < CentreEpsilon;
    return {centre ? EveryLane<T>(CentreMarker.u) : q * dx / d,
            centre ? EveryLane<T>(CentreMarker.v) : q * dy / d};
}

template <typename T> VelocityLanes<T> VortexTerm(T dx, T dy, double g) {
    const T r2 = dx * dx + dy * dy;
    const T d = r2 * TwoPi;
    const auto centre = r2 <= CentreEpsilon;
    return {centre ? EveryLane<T>(0.0) : -g * dy / d, centre ? EveryLane<T>(0.0) : g * dx / d};
}

/// Calls add(term) with the velocity term of the record's kind: term(dx, dy) takes the offsets as doubles
/// or as vectors of them. A record of another kind adds nothing.
template <typename Add> void WithVelocityTerm(const Singularity& s, Add add) {
    const double q = s.intensity;
    switch (s.kind) {
    case Source:
        add([q](auto dx, auto dy) { return SourceTerm(dx, dy, q); });
        break;
    case Vortex:
        add([q](auto dx, auto dy) { return VortexTerm(dx, dy, q); });
        break;
    case Dipole: {
        const double k = -q / TwoPi;
        add([k](auto dx, auto dy) { return DisplayKernels::DipoleVelocityAngleFreeLanes(dx, dy, k); });
        break;
    }
    default:
        break;
    }
}

/// The widest vector of doubles of the instruction set this copy of the file is compiled for.
#if defined(__AVX512F__)
constexpr std::size_t VectorLanes = 8;
#elif defined(__AVX__)
constexpr std::size_t VectorLanes = 4;
#else
constexpr std::size_t VectorLanes = 2;
#endif
using Lanes = double __attribute__((vector_size(VectorLanes * sizeof(double))));
/// Vectors of points summed together: their sums stay in registers (32 vector registers with AVX-512, 16
/// below) while each record's term is added to all of them.
constexpr std::size_t MostVectors = VectorLanes == 8 ? 4 : 2;

/// Vectors of x: a column's one x in every lane, or the points' own.
inline Lanes LanesAt(double x, std::size_t) {
    return EveryLane<Lanes>(x);
}
inline Lanes LanesAt(const double* __restrict xs, std::size_t first) {
    Lanes x;
    std::memcpy(&x, xs + first, sizeof(Lanes));
    return x;
}

/// The superposed velocity at Vectors * VectorLanes points from `first` on, uniform flow included. The
/// record loop runs inside, with the sums in registers: a stream band evaluates only a few points at a
/// time, and sums kept in memory would make each record wait for the previous one's store of them.
template <std::size_t Vectors, typename XS>
void SumVelocityInRegisters(const FlowModel& model, XS xs, const double* __restrict ys, std::size_t first,
                            double* __restrict u, double* __restrict v) {
    Lanes x[Vectors];
    Lanes y[Vectors];
    Lanes su[Vectors];
    Lanes sv[Vectors];
    for (std::size_t k = 0; k < Vectors; ++k) {
        x[k] = LanesAt(xs, first + k * VectorLanes);
        y[k] = LanesAt(ys, first + k * VectorLanes);
        su[k] = sv[k] = Lanes{};
    }
    for (const Singularity& s : model.table)
        WithVelocityTerm(s, [&](auto term) {
            for (std::size_t k = 0; k < Vectors; ++k) {
                const VelocityLanes<Lanes> w = term(x[k] - s.x, y[k] - s.y);
                su[k] += w.u;
                sv[k] += w.v;
            }
        });
    const Velocity w = UniformVelocity(model.uniform);
    for (std::size_t k = 0; k < Vectors; ++k) {
        su[k] = su[k] + w.u;
        sv[k] = sv[k] + w.v;
        std::memcpy(u + first + k * VectorLanes, &su[k], sizeof(Lanes));
        std::memcpy(v + first + k * VectorLanes, &sv[k], sizeof(Lanes));
    }
}

/// The superposed velocity of the records at the n points into u and v, uniform flow included. Points
/// past the last whole vector (a column's last few) are summed one at a time with the same operations, so
/// every point's velocity is the same whichever way it is summed.
template <typename XS>
void SumVelocity(const FlowModel& model, XS xs, const double* __restrict ys, std::size_t n,
                 double* __restrict u, double* __restrict v) {
    std::size_t i = 0;
    for (; i + MostVectors * VectorLanes <= n; i += MostVectors * VectorLanes)
        SumVelocityInRegisters<MostVectors>(model, xs, ys, i, u, v);
    switch ((n - i) / VectorLanes) {
    case 1:
        SumVelocityInRegisters<1>(model, xs, ys, i, u, v);
        break;
    case 2:
        SumVelocityInRegisters<2>(model, xs, ys, i, u, v);
        break;
    case 3:
        if constexpr (MostVectors > 3) SumVelocityInRegisters<3>(model, xs, ys, i, u, v);
        break;
    default:
        break;
    }
    const Velocity w = UniformVelocity(model.uniform);
    for (i += (n - i) / VectorLanes * VectorLanes; i < n; ++i) {
        double su = 0.0;
        double sv = 0.0;
        for (const Singularity& s : model.table)
            WithVelocityTerm(s, [&](auto term) {
                const VelocityLanes<double> t = term(At(xs, i) - s.x, ys[i] - s.y);
                su += t.u;
                sv += t.v;
            });
        u[i] = su + w.u;
        v[i] = sv + w.v;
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

/// The offsets of the points from a record along one axis: a column's one x offset, or one per point.
inline double OffsetsFrom(double x, double sx, double*, std::size_t) {
    return x - sx;
}
inline const double* OffsetsFrom(const double* __restrict x, double sx, double* __restrict dx,
                                 std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        dx[i] = x[i] - sx;
    return dx;
}

/// The field at the n points into out; u and v hold n values of scratch for the squared speed.
template <typename XS>
void SumField(const FlowModel& model, ScalarField field, XS x, const double* __restrict ys, std::size_t n,
              double* __restrict out, double* __restrict v, double* __restrict dxs) {
    if (field == ScalarField::SquaredSpeed) {
        double* __restrict u = out;
        SumVelocity(model, x, ys, n, u, v);
        for (std::size_t i = 0; i < n; ++i)
            u[i] = u[i] * u[i] + v[i] * v[i];
        return;
    }

    const double r0 = model.cutoffRadius();
    double* __restrict sum = out;
    for (std::size_t i = 0; i < n; ++i)
        sum[i] = 0.0;
    const bool potential = field == ScalarField::Potential;
    // The dipoles' cut-offs r <= R0 (potential) and r <= R0 / 2 (stream function) as bounds on r^2.
    const double dipoleInside = SquaredLimit(potential ? r0 : r0 / 2.0);
    for (const Singularity& s : model.table) {
        const auto dx = OffsetsFrom(x, s.x, dxs, n);
        const RowOffsets dy{ys, s.y};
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
    const UniformFlow& f = model.uniform;
    const double ca = std::cos(f.angle);
    const double sa = std::sin(f.angle);
    if (potential) {
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = sum[i] + f.speed * (At(x, i) * ca + ys[i] * sa);
    } else {
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = sum[i] + f.speed * (ys[i] * ca - At(x, i) * sa);
    }
}

/// Points per block of a scattered evaluation: the block's arrays stay in the first-level cache. A whole
/// number of the widest vectors (eight doubles), as every padded block is.
constexpr std::size_t BlockPoints = 256;
constexpr std::size_t LaneMultiple = 8;

/// Runs evaluate(x, y, n) on blocks of the points copied into scratch, each padded with copies of its
/// last point to a whole number of the widest vectors: every point then takes the vector loops' lanes,
/// never a scalar remainder loop, so its value does not depend on where it stands in the batch.
template <typename Evaluate>
void ForEachPaddedBlock(std::span<const double> xs, std::span<const double> ys, PointScratch& scratch,
                        Evaluate evaluate) {
    scratch.x.resize(BlockPoints);
    scratch.y.resize(BlockPoints);
    scratch.dx.resize(BlockPoints);
    scratch.u.resize(BlockPoints);
    scratch.v.resize(BlockPoints);
    const std::size_t n = std::min(xs.size(), ys.size());
    for (std::size_t first = 0; first < n; first += BlockPoints) {
        const std::size_t count = std::min(BlockPoints, n - first);
        const std::size_t padded = (count + LaneMultiple - 1) / LaneMultiple * LaneMultiple;
        for (std::size_t i = 0; i < padded; ++i) {
            const std::size_t from = first + std::min(i, count - 1);
            scratch.x[i] = xs[from];
            scratch.y[i] = ys[from];
        }
        evaluate(first, count, padded);
    }
}

} // namespace

void EvaluateColumnBatched(const FlowModel& model, ScalarField field, double x, std::span<const double> ys,
                           std::span<double> out, ColumnScratch& scratch) {
    const std::size_t n = ys.size();
    if (field == ScalarField::SquaredSpeed) scratch.b.resize(n);
    SumField(model, field, x, ys.data(), n, out.data(), scratch.b.data(), nullptr);
}

bool ExactPointsMatchColumns() {
    return !field_maths::HasVectorMaths;
}

void EvaluatePointsBatched(const FlowModel& model, ScalarField field, std::span<const double> xs,
                           std::span<const double> ys, std::span<double> out, PointScratch& scratch) {
    ForEachPaddedBlock(xs, ys, scratch, [&](std::size_t first, std::size_t count, std::size_t padded) {
        SumField(model, field, static_cast<const double*>(scratch.x.data()), scratch.y.data(), padded,
                 scratch.u.data(), scratch.v.data(), scratch.dx.data());
        std::copy_n(scratch.u.begin(), count, out.begin() + static_cast<std::ptrdiff_t>(first));
    });
}

void EvaluateMeshBatched(const FlowModel& model, ScalarField field, std::span<const double> xs,
                         std::span<const double> ys, std::span<double> out, std::size_t rowStride,
                         PointScratch& scratch) {
    const std::size_t rows = ys.size();
    if (rows == 0) return;
    const std::size_t padded = (rows + LaneMultiple - 1) / LaneMultiple * LaneMultiple;
    scratch.y.resize(padded);
    scratch.u.resize(padded);
    scratch.v.resize(padded);
    for (std::size_t r = 0; r < padded; ++r)
        scratch.y[r] = ys[std::min(r, rows - 1)];
    for (std::size_t c = 0; c < xs.size(); ++c) {
        SumField(model, field, xs[c], scratch.y.data(), padded, scratch.u.data(), scratch.v.data(), nullptr);
        for (std::size_t r = 0; r < rows; ++r)
            out[r * rowStride + c] = scratch.u[r];
    }
}

void EvaluateVelocityPointsBatched(const FlowModel& model, std::span<const double> xs,
                                   std::span<const double> ys, std::span<double> u, std::span<double> v,
                                   PointScratch& scratch) {
    ForEachPaddedBlock(xs, ys, scratch, [&](std::size_t first, std::size_t count, std::size_t padded) {
        SumVelocity(model, static_cast<const double*>(scratch.x.data()), scratch.y.data(), padded,
                    scratch.u.data(), scratch.v.data());
        std::copy_n(scratch.u.begin(), count, u.begin() + static_cast<std::ptrdiff_t>(first));
        std::copy_n(scratch.v.begin(), count, v.begin() + static_cast<std::ptrdiff_t>(first));
    });
}

} // namespace velkora
