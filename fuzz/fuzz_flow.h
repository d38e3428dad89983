#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/workfile.h"
#include "view/view_transform.h"

namespace velkora::fuzz {

/// \brief A flow read from fuzzed bytes as the program reads a workfile, with the view fitted to a small
/// window; nothing when the bytes are not a workfile.
struct FuzzFlow {
    FlowModel model;
    ViewTransform view;
};

[[nodiscard]] inline std::optional<FuzzFlow> ReadFuzzFlow(std::span<const std::uint8_t> bytes, int width,
                                                          int height) {
    if (!IsWorkfile(bytes)) return std::nullopt;
    FuzzFlow flow;
    ViewBounds fileBounds;
    (void)DecodeWorkfile(bytes, flow.model, fileBounds);
    FitView(flow.view, flow.model.bounds, width, height, fileBounds.xmin, fileBounds.ymin, fileBounds.xmax,
            fileBounds.ymax);
    return flow;
}

} // namespace velkora::fuzz
