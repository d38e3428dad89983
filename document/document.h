// SPDX-License-Identifier: MIT
#pragma once

#include "document/flow_snapshot.h"
#include "document/shell_state.h"
#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Everything the simulator's windows show and a user changes, in one place: the flow (with its
/// file name and modified flag), the view, the shell's choices, the palette in use, the bounds Home
/// returns to, and the state the undo history last recorded. The windows, the file commands, the history
/// and printing are given this one reference instead of a bundle of its parts.
struct Document {
    FlowModel model;
    ViewTransform view;
    ShellState shell;
    PaletteState palette;
    /// The bounds Home returns to: those the flow was loaded or last scaled with.
    ViewBounds homeBounds;
    /// The state after the last step the history recorded; the next change is measured from it.
    FlowSnapshot recorded;
};

} // namespace velkora
