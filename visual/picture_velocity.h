// SPDX-License-Identifier: MIT
#pragma once

#include "model/kernels.h"

namespace velkora {

/// \brief The display-kernel velocity one record induces at an offset (dx, dy) from its centre, as the line
/// pictures sum it: vortices and dipoles by their own kernels, every other kind (a source, or a kind only
/// a foreign workfile brings) by the source kernel.
[[nodiscard]] inline Velocity PictureVelocity(const Singularity& s, double dx, double dy) {
    switch (s.kind) {
    case Vortex:
        return DisplayKernels::VortexVelocity(dx, dy, s.intensity);
    case Dipole:
        return DisplayKernels::DipoleVelocity(dx, dy, s.intensity);
    default:
        return DisplayKernels::SourceVelocity(dx, dy, s.intensity);
    }
}

} // namespace velkora
