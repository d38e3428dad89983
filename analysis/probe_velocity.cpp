// SPDX-License-Identifier: MIT
#include "analysis/probe_velocity.h"

namespace velkora {

// Adds up the velocities the table's singularities induce at a point, each from the offset between
// point and singularity, then adds the uniform flow once. Any kind other than Vortex or Dipole
// counts as a source; an empty table leaves the uniform flow alone.
Velocity ProbeVelocityAt(const FlowModel& m, double x, double y) {
    double u = 0.0;
    double v = 0.0;
    for (const Singularity& s : m.table) {
        const double dx = x - s.x;
        const double dy = y - s.y;
        Velocity k;
        switch (s.kind) {
        case Vortex:
            k = ProbeKernels::VortexVelocity(dx, dy, s.intensity);
            break;
        case Dipole:
            k = ProbeKernels::DipoleVelocity(dx, dy, s.intensity);
            break;
        default:
            k = ProbeKernels::SourceVelocity(dx, dy, s.intensity);
            break;
        }
        u += k.u;
        v += k.v;
    }
    const Velocity w = UniformVelocity(m.uniform);
    return {u + w.u, v + w.v};
}

} // namespace velkora
