// SPDX-License-Identifier: MIT
#include "visual/field_estimates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/kernels.h"
#include "visual/vector_maths.h"

namespace velkora {

namespace {

using estimate_maths::Abs;
using estimate_maths::Angle;
using estimate_maths::Doubles;
using estimate_maths::Floats;
using estimate_maths::FourDoubles;
using estimate_maths::Ints;
using estimate_maths::Larger;
using estimate_maths::Log;
using estimate_maths::Widen;

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

/// Single precision's unit of relative rounding.
constexpr double Unit = 0x1p-24;
/// r^2 formed in single precision from the offsets rounded to it lies within five units of the exact
/// r^2 (two from each rounded offset squared, one from each operation), which moves its logarithm by as
/// much; one more for a clamp's limit rounded to single precision.
constexpr double SquareError = 6.0 * Unit;
/// Offsets, and so distances, beyond which no estimate is made: r^2 then stays below 1e36, within the
/// logarithm's range and far from single precision's largest number.
constexpr double FarthestOffset = 1e17;
/// Intensities beyond which no estimate is made: their products with an angle stay finite.
constexpr double StrongestIntensity = 1e30;

/// A double as the nearest float, beyond single precision's range as an infinity (where the plain
/// conversion is undefined).
float Single(double v) {
    constexpr double most = std::numeric_limits<float>::max();
    return v > most ? Inf : (v < -most ? -Inf : static_cast<float>(v));
}

Floats Every(float v) {
    return Floats{v, v, v, v};
}

void Add(Doubles* __restrict sums, std::size_t l, FourDoubles t) {
    sums[2 * l] += t.low;
    sums[2 * l + 1] += t.high;
}

void Add(Doubles* __restrict sums, std::size_t l, Floats t) {
    Add(sums, l, Widen(t));
}

/// A cut-off r^2 <= limit (exact, in double precision) decided on r^2 in single precision, whose error
/// (SquareError, relative) keeps it from deciding within a hair of the limit: at or below `low` the exact
/// r^2 is surely inside, above `high` surely outside, and in between the estimate is NaN. For a limit of
/// at least 1e-30, where the offsets' squares that underflow weigh nothing beside it.
struct Cut {
    Floats low;
    Floats high;
};

Cut CutAt(double limit) {
    return {Every(Single(limit * (1.0 - 16.0 * Unit))), Every(Single(limit * (1.0 + 16.0 * Unit)))};
}

Floats Decided(Floats r2, const Cut& cut, Floats outside) {
    const Floats undecided = Every(std::numeric_limits<float>::quiet_NaN());
    return r2 <= cut.low ? Floats{} : (r2 > cut.high ? outside : undecided);
}

// The kernels below add one record's terms to a column's sums, four rows at a time, with the exact
// kernels' forms (model/kernels.h, visual/field_batch.cpp): ln r as half of ln r^2, the dipoles'
// cos(theta) / r as dx / r^2.

void AddSourcePotential(const Floats* __restrict dy, std::size_t lanes, float dx, double q,
                        Doubles* __restrict sums) {
    const double k = 0.5 * q / TwoPi;
    const Floats dx2 = Every(dx * dx);
    const Floats centre = Every(static_cast<float>(CentreEpsilon));
    for (std::size_t l = 0; l < lanes; ++l) {
        const FourDoubles ln = Log(Larger(dy[l] * dy[l] + dx2, centre));
        Add(sums, l, {ln.low * k, ln.high * k});
    }
}

/// For a column off the vortex's vertical axis: there the exact kernel's angle is the arc tangent's.
void AddVortexPotential(const Floats* __restrict dy, std::size_t lanes, float dx, double g,
                        Doubles* __restrict sums) {
    const float k = Single(-g / TwoPi);
    const Floats x = Every(dx);
    for (std::size_t l = 0; l < lanes; ++l)
        Add(sums, l, Angle(x, dy[l]) * k);
}

/// For a column off the source's vertical axis, as the vortex's potential, with the centre's cut-off.
void AddSourceStream(const Floats* __restrict dy, std::size_t lanes, float dx, double q, const Cut& inner,
                     Doubles* __restrict sums) {
    const float k = Single(q / TwoPi);
    const Floats x = Every(dx);
    const Floats dx2 = Every(dx * dx);
    for (std::size_t l = 0; l < lanes; ++l)
        Add(sums, l, Decided(dy[l] * dy[l] + dx2, inner, Angle(x, dy[l]) * k));
}

void AddVortexStream(const Floats* __restrict dy, std::size_t lanes, float dx, double g, float edge,
                     Doubles* __restrict sums) {
    constexpr double invLn10 = 0.43429448190325182765;
    const double k = -g / TwoPi * invLn10;
    const Floats dx2 = Every(dx * dx);
    const Floats limit = Every(edge);
    for (std::size_t l = 0; l < lanes; ++l) {
        const FourDoubles ln = Log(Larger(dy[l] * dy[l] + dx2, limit));
        Add(sums, l, {ln.low * k, ln.high * k});
    }
}

/// dx / r^2 (potential) or dy / r^2 (stream function) times k, 0 within the cut-off.
void AddDipole(const Floats* __restrict dy, std::size_t lanes, float dx, bool potential, double k,
               const Cut& inside, Doubles* __restrict sums) {
    const float kf = Single(k);
    const Floats x = Every(dx);
    const Floats dx2 = Every(dx * dx);
    for (std::size_t l = 0; l < lanes; ++l) {
        const Floats r2 = dy[l] * dy[l] + dx2;
        const Floats term = (potential ? x : dy[l]) / r2 * kf;
        Add(sums, l, Decided(r2, inside, term));
    }
}

} // namespace

FieldEstimates::FieldEstimates(const FlowModel& model, ScalarField field, std::span<const double> ys,
                               const ViewBounds& samples)
    : model_(model), field_(field), ys_(ys), rows_(ys.size()), lanes_((ys.size() + 3) / 4) {
    if (field != ScalarField::SquaredSpeed) bound_ = EstimateBound(model, field, samples);
    double farRow = 0.0;
    for (const double y : ys)
        farRow = std::max(farRow, std::fabs(y));
    double recordY = 0.0;
    double intensity = 0.0;
    for (const Singularity& s : model.table) {
        recordX_ = std::max(recordX_, std::fabs(s.x));
        recordY = std::max(recordY, std::fabs(s.y));
        intensity = std::max(intensity, std::fabs(s.intensity));
    }
    // A NaN anywhere fails these too.
    estimable_ = farRow + recordY <= FarthestOffset && intensity <= StrongestIntensity;
    dy_.resize(static_cast<std::size_t>(model.table.count) * lanes_);
    if (estimable_ && rows_ > 0) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(model.table.count); ++j)
            for (std::size_t r = 0; r < lanes_ * 4; ++r)
                dy_[j * lanes_ + r / 4][r % 4] =
                    static_cast<float>(ys[std::min(r, rows_ - 1)] - model.table[static_cast<int>(j)].y);
    }
    if (field == ScalarField::SquaredSpeed) {
        u_.resize(lanes_);
        v_.resize(lanes_);
        size_.resize(lanes_);
    } else {
        sums_.resize(2 * lanes_);
    }
}

bool FieldEstimates::sumTerms(double x) {
    std::fill(sums_.begin(), sums_.end(), Doubles{});
    const bool potential = field_ == ScalarField::Potential;
    const double r0 = model_.cutoffRadius();
    // The cut-offs of the exact kernels: the source's stream function within r^2 <= R0^2 / 20, the
    // vortex's r^2 raised to R0^2 / 25, the dipoles within r <= R0 (potential) or R0 / 2.
    const double inner = r0 * r0 / 20.0;
    const double edge = r0 * r0 / 25.0;
    const double dipoleRadius = potential ? r0 : r0 / 2.0;
    const double dipoleLimit = dipoleRadius * dipoleRadius;
    const bool cutsKnown = inner >= 1e-30 && edge >= 1e-30 && dipoleRadius >= 0.0 && dipoleLimit >= 1e-30;
    if (!cutsKnown) return false;
    const Cut innerCut = CutAt(inner);
    const Cut dipoleCut = CutAt(dipoleLimit);
    const float edgeLimit = Single(edge);
    Doubles* const sums = sums_.data();
    for (std::size_t j = 0; j < static_cast<std::size_t>(model_.table.count); ++j) {
        const Singularity& s = model_.table[static_cast<int>(j)];
        const Floats* const dy = dy_.data() + j * lanes_;
        const double offset = x - s.x;
        const float dx = static_cast<float>(offset);
        // Off the record's vertical axis, and far enough from it for the angle in single precision.
        const bool offAxis = offset != 0.0 && std::fabs(dx) >= 1e-30f;
        switch (s.kind) {
        case Source:
            if (potential) {
                AddSourcePotential(dy, lanes_, dx, s.intensity, sums);
            } else {
                if (!offAxis) return false;
                AddSourceStream(dy, lanes_, dx, s.intensity, innerCut, sums);
            }
            break;
        case Vortex:
            if (potential) {
                if (!offAxis) return false;
                AddVortexPotential(dy, lanes_, dx, s.intensity, sums);
            } else {
                AddVortexStream(dy, lanes_, dx, s.intensity, edgeLimit, sums);
            }
            break;
        case Dipole:
            AddDipole(dy, lanes_, dx, potential, (potential ? 1.0 : -1.0) * s.intensity / TwoPi, dipoleCut,
                      sums);
            break;
        default:
            break;
        }
    }
    return true;
}

void FieldEstimates::sumVelocity(double x) {
    std::fill(u_.begin(), u_.end(), Floats{});
    std::fill(v_.begin(), v_.end(), Floats{});
    std::fill(size_.begin(), size_.end(), Floats{});
    Floats* __restrict u = u_.data();
    Floats* __restrict v = v_.data();
    Floats* __restrict size = size_.data();
    for (std::size_t j = 0; j < static_cast<std::size_t>(model_.table.count); ++j) {
        const Singularity& s = model_.table[static_cast<int>(j)];
        const Floats* __restrict dy = dy_.data() + j * lanes_;
        const float dx = static_cast<float>(x - s.x);
        const Floats xs = Every(dx);
        const Floats dx2 = Every(dx * dx);
        // Within a hair of a centre the exact kernels select a centre value: there is no estimate there.
        switch (s.kind) {
        case Source:
        case Vortex: {
            const float k = Single(s.intensity / TwoPi);
            const bool vortex = s.kind == Vortex;
            for (std::size_t l = 0; l < lanes_; ++l) {
                const Floats r2 = dy[l] * dy[l] + dx2;
                const Floats inv = k / r2;
                const Floats cu = (vortex ? -dy[l] : xs) * inv;
                const Floats cv = (vortex ? xs : dy[l]) * inv;
                u[l] += cu;
                v[l] += cv;
                size[l] += r2 >= 2e-9f ? Abs(cu) + Abs(cv) : Every(Inf);
            }
            break;
        }
        case Dipole: {
            // The angle-free form the exact kernels take; (a - b)(a + b) may lose its relative accuracy,
            // never more than a few units of k / r^2, which the size carries.
            const float k = Single(-s.intensity / TwoPi);
            const float ak = std::fabs(k);
            for (std::size_t l = 0; l < lanes_; ++l) {
                const Floats r2 = dy[l] * dy[l] + dx2;
                const Floats inv = 1.0f / r2;
                const Floats a = xs * inv;
                const Floats b = dy[l] * inv;
                const Floats cu = k * ((a - b) * (a + b));
                const Floats cv = k * (2.0f * a * b);
                u[l] += cu;
                v[l] += cv;
                size[l] += r2 >= 2e-9f ? Abs(cu) + Abs(cv) + 8.0f * ak * inv : Every(Inf);
            }
            break;
        }
        default:
            break;
        }
    }
}

void FieldEstimates::column(double x, std::span<double> out, std::span<double> bounds) {
    const bool known = estimable_ && std::fabs(x) + recordX_ <= FarthestOffset;
    if (field_ == ScalarField::SquaredSpeed) {
        if (!known) {
            std::fill_n(out.begin(), rows_, NaN);
            std::fill_n(bounds.begin(), rows_, std::numeric_limits<double>::infinity());
            return;
        }
        sumVelocity(x);
        const Velocity w = UniformVelocity(model_.uniform);
        // Each term is within a few units in the last place of single precision of its size, sixteen
        // counted; each of the single-precision additions rounds by a unit of the running sum, which the
        // sum of the sizes bounds, and the sum of the sizes itself by as much again.
        const double perSize = (16.0 + 4.0 * static_cast<double>(model_.table.count)) * Unit;
        for (std::size_t r = 0; r < rows_; ++r) {
            const double u = static_cast<double>(u_[r / 4][r % 4]) + w.u;
            const double v = static_cast<double>(v_[r / 4][r % 4]) + w.v;
            const double e = perSize * static_cast<double>(size_[r / 4][r % 4]);
            const double value = u * u + v * v;
            out[r] = value;
            // (|u| + e)^2 - u^2 and the same for v, and the rounding of both squared sums.
            bounds[r] = 2.0 * (std::fabs(u) + std::fabs(v)) * e + 2.0 * e * e + 1e-12 * value + 1e-300;
        }
        return;
    }
    std::fill_n(bounds.begin(), rows_, bound_);
    if (!known || !sumTerms(x)) {
        std::fill_n(out.begin(), rows_, NaN);
        return;
    }
    const UniformFlow& f = model_.uniform;
    const double ca = std::cos(f.angle);
    const double sa = std::sin(f.angle);
    const bool potential = field_ == ScalarField::Potential;
    for (std::size_t r = 0; r < rows_; ++r) {
        const double y = ys_[r];
        const double value = sums_[r / 2][r % 2] + f.speed * (potential ? x * ca + y * sa : y * ca - x * sa);
        out[r] = std::isfinite(value) ? value : NaN;
    }
}

double EstimateBound(const FlowModel& model, ScalarField field, const ViewBounds& samples) {
    // The squared speed takes no logarithm and no angle: its bounds come with its estimates.
    if (field == ScalarField::SquaredSpeed) return 0.0;
    const bool potential = field == ScalarField::Potential;
    const double r0 = model.cutoffRadius();
    // An angle's product with the intensity is rounded to single precision, with the intensity itself.
    const double angleError = estimate_maths::AngleError + 3.0 * Pi * Unit;
    double error = 0.0; // what the estimated terms may be off by
    double size = 0.0;  // at least the sum of the terms' sizes, for the rounding of the two sums
    for (const Singularity& s : model.table) {
        // The farthest a sample lies from the record, squared: logarithms of larger squares never occur.
        const double ex = std::max(std::fabs(samples.xmin - s.x), std::fabs(samples.xmax - s.x));
        const double ey = std::max(std::fabs(samples.ymin - s.y), std::fabs(samples.ymax - s.y));
        const double far2 = ex * ex + ey * ey;
        const double k = std::fabs(s.intensity) / TwoPi;
        switch (s.kind) {
        case Source:
            if (potential) {
                error += 0.5 * k * (estimate_maths::LogError + SquareError);
                size += 0.5 * k * std::max(std::fabs(std::log(CentreEpsilon)), std::fabs(std::log(far2)));
            } else {
                error += k * angleError;
                size += k * Pi + std::fabs(s.intensity) / 4.0;
            }
            break;
        case Vortex:
            if (potential) {
                error += k * angleError;
                size += k * Pi;
            } else {
                // log10 is the estimated logarithm over ln 10, within its error over ln 10.
                error += k * (estimate_maths::LogError + SquareError);
                const double edge = r0 * r0 / 25.0;
                size += k * std::max(std::fabs(std::log10(edge)), std::fabs(std::log10(far2)));
            }
            break;
        case Dipole: {
            // Of size at most k / r beyond the cut-off, formed in single precision: the rounded offsets,
            // r^2 (SquareError), the quotient, the intensity and the product, ten units in all.
            const double largest = k / std::fabs(potential ? r0 : r0 / 2.0);
            error += 10.0 * Unit * largest;
            size += largest;
            break;
        }
        default:
            break;
        }
    }
    const UniformFlow& f = model.uniform;
    size += std::fabs(f.speed) * (std::max(std::fabs(samples.xmin), std::fabs(samples.xmax)) +
                                  std::max(std::fabs(samples.ymin), std::fabs(samples.ymax)));
    // Each sum rounds by at most a unit in the last place of its running size at each of its terms; the
    // exact kernels' own maths is within a few units of each term's.
    const double terms = static_cast<double>(model.table.count) + 4.0;
    const double bound = error + 4.0 * terms * 0x1p-53 * size + 1e-300;
    return std::isfinite(bound) ? bound : std::numeric_limits<double>::infinity();
}

bool EstimateMapsFirst() {
    return !field_maths::HasVectorMaths;
}

} // namespace velkora
