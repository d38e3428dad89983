// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "analysis/tool_mode.h"
#include "visual/flow_picture.h"

namespace velkora {

inline constexpr int IconCellCount = 16;
inline constexpr int IconStripTop = 22;
inline constexpr int IconSize = 24;

/// \brief One picture cell of the icon strip: what it stands for, where it sits and its picture number
/// (b for the normal picture, b + 100 for the pressed one).
struct IconCell {
    int x;
    int picture;
    std::string_view name; ///< the picture's subject, naming its drawing in the resources
};

/// \brief Cells 1..16 (index 0..15): tool modes 1-7, Flow-Lines 1-6, the kinds Source, Vortex, Dipole.
inline constexpr std::array<IconCell, IconCellCount> IconCells{{
    {506, 1, "arrow"},
    {532, 2, "movebox"},
    {558, 3, "scissors"},
    {480, 4, "dottedpath"},
    {454, 5, "square"},
    {584, 15, "gamma"},
    {610, 16, "barchart"},
    {290, 6, "letter_t"},
    {316, 7, "phi"},
    {342, 8, "psi"},
    {368, 9, "psi_small"},
    {394, 10, "pi"},
    {420, 11, "vector"},
    {204, 12, "star"},
    {230, 13, "circulararrow"},
    {256, 14, "twodots"},
}};

/// \brief The shell's three independent choices and the pressed state of the sixteen cells derived from
/// them, with the caption texts they last produced.
struct ToolState {
    std::int16_t toolMode = InsertTool;
    FlowLineKind flowLineKind = FlowLineKind::Trajectories;
    std::array<std::int16_t, IconCellCount> iconPressed{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0};
    std::string_view modeCaption = "Insert...";
    std::string_view flowCaption = "Trajectory..";
    std::string_view kindCaption = "Source/Sink...";
};

/// \brief The caption of a tool mode, Flow-Lines choice or kind; empty outside its range.
[[nodiscard]] std::string_view ModeCaptionText(int toolMode);
[[nodiscard]] std::string_view FlowCaptionText(FlowLineKind flowLineKind);
[[nodiscard]] std::string_view KindCaptionText(int kind);

/// \brief The pressed flags and captions of ShowToolState: one pressed cell per group whose value is in
/// range; a value outside its range leaves its group unpressed and its caption as it was.
void UpdateToolState(ToolState& state, int currentKind);

/// \brief The cell (1..16) whose click area (x, 22)-(x + 26, 46), right and bottom excluded, holds the
/// point; the first in cell order wins. None when no cell is hit.
[[nodiscard]] std::optional<int> IconCellAt(int x, int y);

/// \brief Applies a click on a cell: cells 1-7 set the tool mode, 8-13 the Flow-Lines choice, 14-16 the
/// current kind.
void ApplyIconCell(int cell, ToolState& state, std::int16_t& currentKind);

} // namespace velkora
