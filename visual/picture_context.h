// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "model/flow_model.h"
#include "platform/escape_poll.h"
#include "platform/surface.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief How a picture routine ended. Only a completed picture hands on what it found (a colour map's
/// range); a stopped one leaves what it drew so far on the surface.
enum class PictureResult : std::uint8_t {
    Completed,       ///< drawn to its end
    StoppedByEscape, ///< the user pressed Escape
};

/// \brief True for a picture that was drawn to its end.
[[nodiscard]] constexpr bool Completed(PictureResult r) {
    return r == PictureResult::Completed;
}

/// \brief What every picture routine reads and draws on: the flow, the current view mapping, the surface
/// and the Escape key. The plot window, a printer page, the command line and the tests differ only here.
struct PictureContext {
    const FlowModel& model;
    const ViewTransform& view;
    Surface& surface;
    EscapePoll& escape;
};

} // namespace velkora
