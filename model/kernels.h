// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "model/angles.h"
#include "model/flow_model.h"

namespace velkora {

/// \brief An induced or total velocity (u, v).
struct Velocity {
    double u = 0.0;
    double v = 0.0;
};

/// \brief A velocity whose components are T: a double, or a vector of doubles whose lanes each hold one
/// point's (GCC's vector extensions, whose operations act lane by lane).
template <typename T> struct VelocityLanes {
    T u;
    T v;
};

/// \brief c in every lane of T: itself for a double, broadcast for a vector of doubles.
template <typename T> [[nodiscard]] inline T EveryLane(double c) {
    if constexpr (std::is_same_v<T, double>) {
        return c;
    } else {
        return T{} + c;
    }
}

/// Near-centre threshold for the squared distance.
inline constexpr double CentreEpsilon = 1e-9;
/// What the source and dipole velocity kernels return at their very centre instead of an unbounded value;
/// the tracer recognises it and stops there.
inline constexpr Velocity CentreMarker{1e-9, 1e-9};

/// \brief Which guard behaviour near a centre: pictures cut the fields off, probes only guard r = 0.
enum class KernelSet { Display, Probe };

/// \brief Direction of an offset in (-pi, pi]; exactly +-pi/2 on the vertical axis without calling atan2,
/// and -pi on the negative x axis when dy is a negative zero (the branch cut).
[[nodiscard]] inline double OffsetAngle(double dx, double dy) {
    if (dx == 0.0) return dy > 0.0 ? HalfPi : (dy < 0.0 ? -HalfPi : 0.0);
    return std::atan2(dy, dx);
}

[[nodiscard]] inline double SquaredDistance(double dx, double dy) {
    return dx * dx + dy * dy;
}

/// \brief The kernels used by everything that draws: cut off near the centre so that one singularity does
/// not swamp a picture's colour range. r0 is the cut-off radius R0 = 10 rc.
namespace DisplayKernels {

[[nodiscard]] inline Velocity SourceVelocity(double dx, double dy, double q) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 < CentreEpsilon) return CentreMarker;
    const double d = r2 * TwoPi;
    return {q * dx / d, q * dy / d};
}

[[nodiscard]] inline Velocity VortexVelocity(double dx, double dy, double gamma) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 <= CentreEpsilon) return {0.0, 0.0};
    const double d = r2 * TwoPi;
    return {-gamma * dy / d, gamma * dx / d};
}

[[nodiscard]] inline Velocity DipoleVelocity(double dx, double dy, double m) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 < CentreEpsilon) return CentreMarker;
    const double t2 = 2.0 * OffsetAngle(dx, dy);
    const double d = r2 * TwoPi;
    return {-m * std::cos(t2) / d, -m * std::sin(t2) / d};
}

/// \brief DipoleVelocity without the angle, for the vector loops: cos(2 theta) / r^2 = (a - b)(a + b) and
/// sin(2 theta) / r^2 = 2 a b with (a, b) = (dx, dy) / r^2, one division and no maths call; k is -m / 2 pi,
/// formed once per record. It differs from DipoleVelocity by the last-place error of the angle's cosine and
/// sine (on the axes its zero component is exactly zero). Where r^2 overflows both terms are 0, as the
/// angle's are, unless an offset is itself infinite, which is selected; no branch, so loops stay vector,
/// and T may be a vector of doubles, each lane computed exactly as a double alone would be.
template <typename T>
[[nodiscard]] inline VelocityLanes<T> DipoleVelocityAngleFreeLanes(T dx, T dy, double k) {
    constexpr double far = std::numeric_limits<double>::infinity();
    const T r2 = dx * dx + dy * dy;
    const T inv = 1.0 / r2;
    const T a = dx * inv;
    const T b = dy * inv;
    const auto centre = r2 < CentreEpsilon;
    const auto overflow = r2 == far;
    const T cu = overflow ? EveryLane<T>(0.0) : k * ((a - b) * (a + b));
    const T cv = overflow ? EveryLane<T>(0.0) : k * (2.0 * a * b);
    return {centre ? EveryLane<T>(CentreMarker.u) : cu, centre ? EveryLane<T>(CentreMarker.v) : cv};
}

[[nodiscard]] inline Velocity DipoleVelocityAngleFree(double dx, double dy, double k) {
    const VelocityLanes<double> w = DipoleVelocityAngleFreeLanes(dx, dy, k);
    return {w.u, w.v};
}

[[nodiscard]] inline double SourcePotential(double dx, double dy, double q) {
    double r2 = SquaredDistance(dx, dy);
    if (r2 < CentreEpsilon) r2 = CentreEpsilon;
    return std::log(std::sqrt(r2)) * q / TwoPi;
}

[[nodiscard]] inline double VortexPotential(double dx, double dy, double gamma) {
    if (SquaredDistance(dx, dy) == 0.0) return 0.0;
    return -gamma * OffsetAngle(dx, dy) / TwoPi;
}

[[nodiscard]] inline double DipolePotential(double dx, double dy, double m, double r0) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return 0.0;
    const double r = std::sqrt(r2);
    if (r <= r0) return 0.0;
    return std::cos(OffsetAngle(dx, dy)) * m / r / TwoPi;
}

[[nodiscard]] inline double SourceStreamFunction(double dx, double dy, double q, double r0) {
    if (dx == 0.0) {
        if (dy > 0.0) return q / 4.0;
        if (dy < 0.0) return -q / 4.0;
    }
    if (SquaredDistance(dx, dy) <= r0 * r0 / 20.0) return 0.0;
    return q * OffsetAngle(dx, dy) / TwoPi;
}

[[nodiscard]] inline double VortexStreamFunction(double dx, double dy, double gamma, double r0) {
    double r2 = SquaredDistance(dx, dy);
    const double edge = r0 * r0 / 25.0;
    if (r2 <= edge) r2 = edge; // the whole disc takes the value at its edge
    return -gamma * std::log10(r2) / TwoPi;
}

[[nodiscard]] inline double DipoleStreamFunction(double dx, double dy, double m, double r0) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return 0.0;
    const double r = std::sqrt(r2);
    if (r <= r0 / 2.0) return 0.0;
    return -m * std::sin(OffsetAngle(dx, dy)) / r / TwoPi;
}

} // namespace DisplayKernels

/// \brief The kernels of the analysis tools: exact fields, only the very centre guarded.
namespace ProbeKernels {

[[nodiscard]] inline Velocity SourceVelocity(double dx, double dy, double q) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return CentreMarker;
    const double d = r2 * TwoPi;
    return {q * dx / d, q * dy / d};
}

[[nodiscard]] inline Velocity VortexVelocity(double dx, double dy, double gamma) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return {0.0, 0.0};
    const double d = r2 * TwoPi;
    return {-gamma * dy / d, gamma * dx / d};
}

[[nodiscard]] inline Velocity DipoleVelocity(double dx, double dy, double m) {
    return DisplayKernels::DipoleVelocity(dx, dy, m); // both sets guard the dipole alike
}

[[nodiscard]] inline double SourcePotential(double dx, double dy, double q) {
    if (dx == 0.0 && dy == 0.0) return 0.0;
    return std::log(std::sqrt(SquaredDistance(dx, dy))) * q / TwoPi;
}

[[nodiscard]] inline double VortexPotential(double dx, double dy, double gamma) {
    return DisplayKernels::VortexPotential(dx, dy, gamma);
}

[[nodiscard]] inline double DipolePotential(double dx, double dy, double m) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return 0.0;
    return std::cos(OffsetAngle(dx, dy)) * m / std::sqrt(r2) / TwoPi;
}

[[nodiscard]] inline double SourceStreamFunction(double dx, double dy, double q) {
    if (dx == 0.0) {
        if (dy > 0.0) return q / 4.0;
        if (dy < 0.0) return -q / 4.0;
        return 0.0;
    }
    return q * OffsetAngle(dx, dy) / TwoPi;
}

/// At the very centre the common logarithm of 0 is -infinity; the probe returns 0 there, the value a
/// vortex's stream function has on its unit circle, so that a graph through the centre stays drawable.
[[nodiscard]] inline double VortexStreamFunction(double dx, double dy, double gamma) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return 0.0;
    return -gamma * std::log10(r2) / TwoPi;
}

[[nodiscard]] inline double DipoleStreamFunction(double dx, double dy, double m) {
    const double r2 = SquaredDistance(dx, dy);
    if (r2 == 0.0) return 0.0;
    return -m * std::sin(OffsetAngle(dx, dy)) / std::sqrt(r2) / TwoPi;
}

} // namespace ProbeKernels

/// \brief Velocity induced by one record from the chosen set; kinds other than 301..303 add nothing.
[[nodiscard]] inline Velocity KernelVelocity(KernelSet set, const Singularity& s, double x, double y) {
    const double dx = x - s.x;
    const double dy = y - s.y;
    const bool display = set == KernelSet::Display;
    switch (s.kind) {
    case Source:
        return display ? DisplayKernels::SourceVelocity(dx, dy, s.intensity)
                       : ProbeKernels::SourceVelocity(dx, dy, s.intensity);
    case Vortex:
        return display ? DisplayKernels::VortexVelocity(dx, dy, s.intensity)
                       : ProbeKernels::VortexVelocity(dx, dy, s.intensity);
    case Dipole:
        return DisplayKernels::DipoleVelocity(dx, dy, s.intensity);
    default:
        return {0.0, 0.0};
    }
}

/// \brief (cos alpha, sin alpha) of the uniform flow's angle. Every field sum needs them at every point;
/// the angle changes only when the user edits it, so the last pair is remembered (per thread, so that
/// pictures evaluating on several threads never share it).
[[nodiscard]] inline Velocity UniformDirection(double angle) {
    thread_local std::uint64_t lastBits = 0x7FF8DEADBEEF0001ull; // a NaN no caller passes
    thread_local Velocity last{};
    std::uint64_t bits = 0;
    std::memcpy(&bits, &angle, sizeof bits);
    if (bits != lastBits) {
        last = {std::cos(angle), std::sin(angle)};
        lastBits = bits;
    }
    return last;
}

/// \brief The uniform flow's velocity (U cos alpha, U sin alpha).
[[nodiscard]] inline Velocity UniformVelocity(const UniformFlow& f) {
    const Velocity d = UniformDirection(f.angle);
    return {f.speed * d.u, f.speed * d.v};
}

/// \brief Superposed velocity at (x, y): the records in table order, then the uniform flow. Inline, since
/// the pictures call it at every step and sample point and a call per point costs as much as a kernel.
[[nodiscard]] inline Velocity VelocityAt(const FlowModel& m, double x, double y, KernelSet set) {
    double u = 0.0;
    double v = 0.0;
    for (const Singularity& s : m.table) {
        const Velocity k = KernelVelocity(set, s, x, y);
        u += k.u;
        v += k.v;
    }
    const Velocity w = UniformVelocity(m.uniform);
    return {u + w.u, v + w.v};
}
/// \brief Superposed potential PHI at (x, y).
[[nodiscard]] double PotentialAt(const FlowModel& m, double x, double y, KernelSet set);
/// \brief Superposed stream function PSI at (x, y).
[[nodiscard]] double StreamFunctionAt(const FlowModel& m, double x, double y, KernelSet set);
/// \brief The pressure field PI, represented by the squared speed u^2 + v^2.
[[nodiscard]] double PressureAt(const FlowModel& m, double x, double y, KernelSet set);

} // namespace velkora
