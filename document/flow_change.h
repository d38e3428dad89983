// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace velkora {

/// \brief The kinds of change the undo history records; each has its own text in the Undo and Redo items.
enum class FlowChange {
    Insert,
    Move,
    Delete,
    EditSingularity,
    SingularityList,
    ListEdit,
    ListAdd,
    ListCut,
    ListPaste,
    UniformSpeed,
    UniformAngle,
    Scale,
    PlotParameters,
    DrawOptions,
    Colors,
    ColorBlockSize,
    CirculationPoints,
    ResetData,
    ZoomIn,
    ZoomOut,
    Pan,
    HomeView,
};

/// \brief What the program does after putting a recorded state back, as it did after the original change.
enum class FlowRefresh {
    None,        ///< values the next picture reads; nothing on screen shows them
    Plot,        ///< the plot is refreshed and the retained picture dropped
    UniformBoxes ///< the angle and speed boxes show the uniform flow again
};

/// \brief The text of a step in the Undo and Redo items ("Insert Vortex", "Scale", ...); `kind` names the
/// singularity of the four changes made to one.
[[nodiscard]] std::string FlowChangeText(FlowChange change, std::int16_t kind);
/// \brief What putting back a step of this kind refreshes.
[[nodiscard]] FlowRefresh FlowChangeRefresh(FlowChange change);
/// \brief True for the changes typed key by key into a box, whose successive steps make one.
[[nodiscard]] bool FlowChangeMerges(FlowChange change);

} // namespace velkora
