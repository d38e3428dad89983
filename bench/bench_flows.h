// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/flow_model.h"

namespace velkora::bench {

/// \brief The flow every benchmark measures: count sources, sinks, vortices of both senses and dipoles in
/// turn, spread over the start view by a fixed pseudo-random sequence, in a uniform flow of speed 1 along
/// x. Every run and every program draws the same flow, so their figures can be set side by side.
inline FlowModel MixedFlow(int count) {
    FlowModel m;
    m.uniform = {1.0, 0.0};
    std::uint32_t state = 12345u;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / static_cast<double>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        const double x = -13.0 + 26.0 * next();
        const double y = -8.0 + 16.0 * next();
        const double strength = 1.0 + 4.0 * next();
        switch (i % 4) {
        case 0:
            (void)AppendSingularity(m.table, Source, x, y, strength);
            break;
        case 1:
            (void)AppendSingularity(m.table, Source, x, y, -strength);
            break;
        case 2:
            (void)AppendSingularity(m.table, Vortex, x, y, i % 8 == 2 ? strength : -strength);
            break;
        default:
            (void)AppendSingularity(m.table, Dipole, x, y, strength);
            break;
        }
    }
    return m;
}

} // namespace velkora::bench
