// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/workfile.h"
#include "platform/escape_poll.h"
#include "view/view_transform.h"

namespace velkora::fuzz {

/// \brief Escape held down after a number of polls, as a user would hold it when a picture takes too
/// long: legitimately long inputs end quickly, while a loop that ignores Escape still runs into the
/// fuzzer's time limit. Reset before each routine.
class HeldAfterBudget final : public EscapePoll {
  public:
    explicit HeldAfterBudget(long budget) : budget_(budget) {}
    [[nodiscard]] bool escapePressed() override { return ++polls_ > budget_; }
    void reset() { polls_ = 0; }

  private:
    long budget_;
    long polls_ = 0;
};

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
