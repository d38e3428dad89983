// SPDX-License-Identifier: MIT
// Any bytes handed to the workfile reader: it must refuse or load them without reading out of bounds,
// and what it loads must draw through the kernels and the view mapping without trapping.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_flow.h"
#include "model/kernels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velkora;
    auto flow = fuzz::ReadFuzzFlow(std::span<const std::uint8_t>(data, size), 640, 480);
    if (!flow) return 0;
    const FlowModel& model = flow->model;
    const ViewTransform& view = flow->view;
    for (const Singularity& s : model.table) {
        const Velocity w = VelocityAt(model, s.x + 0.5, s.y, KernelSet::Display);
        (void)WorldToWindowX(view, w.u);
        (void)WorldToWindowY(view, StreamFunctionAt(model, s.x, s.y + 0.25, KernelSet::Probe));
        (void)WorldToWindowY(view, PotentialAt(model, s.x, s.y, KernelSet::Display));
    }
    return 0;
}
