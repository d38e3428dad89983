// SPDX-License-Identifier: MIT
#include "model/kernels.h"

namespace velkora {

namespace {

// Evaluates the scalar fields of the flow at one point by superposition: each singularity adds its
// kernel's value for the offset from its centre, and the uniform flow is added last. The public
// functions turn the run-time choice of kernel set into a template argument, so the choice is
// settled before the loop over the table starts. Records of an unknown kind add nothing. The
// pressure field has no sum of its own but is formed from the superposed velocity.
template <KernelSet Set> double SumPotential(const FlowModel& m, double x, double y) {
    const double r0 = m.cutoffRadius();
    double sum = 0.0;
    for (const Singularity& s : m.table) {
        const double dx = x - s.x;
        const double dy = y - s.y;
        switch (s.kind) {
        case Source:
            sum += Set == KernelSet::Display ? DisplayKernels::SourcePotential(dx, dy, s.intensity)
                                             : ProbeKernels::SourcePotential(dx, dy, s.intensity);
            break;
        case Vortex:
            sum += DisplayKernels::VortexPotential(dx, dy, s.intensity);
            break;
        case Dipole:
            sum += Set == KernelSet::Display ? DisplayKernels::DipolePotential(dx, dy, s.intensity, r0)
                                             : ProbeKernels::DipolePotential(dx, dy, s.intensity);
            break;
        default:
            break;
        }
    }
    const Velocity d = UniformDirection(m.uniform.angle);
    return sum + m.uniform.speed * (x * d.u + y * d.v);
}

// Has the same shape as SumPotential, but here all three kinds differ between the sets, and the
// display kernels of all three need the cut-off radius.
template <KernelSet Set> double SumStreamFunction(const FlowModel& m, double x, double y) {
    const double r0 = m.cutoffRadius();
    double sum = 0.0;
    for (const Singularity& s : m.table) {
        const double dx = x - s.x;
        const double dy = y - s.y;
        // Constant within each instantiation, so the choices below do not depend on the data.
        const bool display = Set == KernelSet::Display;
        switch (s.kind) {
        case Source:
            sum += display ? DisplayKernels::SourceStreamFunction(dx, dy, s.intensity, r0)
                           : ProbeKernels::SourceStreamFunction(dx, dy, s.intensity);
            break;
        case Vortex:
            sum += display ? DisplayKernels::VortexStreamFunction(dx, dy, s.intensity, r0)
                           : ProbeKernels::VortexStreamFunction(dx, dy, s.intensity);
            break;
        case Dipole:
            sum += display ? DisplayKernels::DipoleStreamFunction(dx, dy, s.intensity, r0)
                           : ProbeKernels::DipoleStreamFunction(dx, dy, s.intensity);
            break;
        default:
            break;
        }
    }
    // The direction is (cos alpha, sin alpha). With speed 2 and angle 0 the point (3, 4) gets 2 *
    // 4 = 8 here, while the potential gets 2 * 3 = 6: streamlines of a horizontal flow are lines
    // of constant y.
    const Velocity d = UniformDirection(m.uniform.angle);
    return sum + m.uniform.speed * (y * d.u - x * d.v);
}

} // namespace

double PotentialAt(const FlowModel& m, double x, double y, KernelSet set) {
    return set == KernelSet::Display ? SumPotential<KernelSet::Display>(m, x, y)
                                     : SumPotential<KernelSet::Probe>(m, x, y);
}

double StreamFunctionAt(const FlowModel& m, double x, double y, KernelSet set) {
    return set == KernelSet::Display ? SumStreamFunction<KernelSet::Display>(m, x, y)
                                     : SumStreamFunction<KernelSet::Probe>(m, x, y);
}

// The velocities are added before squaring, because squared speeds do not superpose. At the centre
// of a lone source without uniform flow the marker velocity gives about 2e-18, not an unbounded
// value.
double PressureAt(const FlowModel& m, double x, double y, KernelSet set) {
    const Velocity w = VelocityAt(m, x, y, set);
    return w.u * w.u + w.v * w.v;
}

} // namespace velkora
