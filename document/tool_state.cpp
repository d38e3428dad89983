// SPDX-License-Identifier: MIT
#include "document/tool_state.h"

namespace velkora {

// Turns a click on the icon strip into one of three independent choices and works out which cells
// look pressed and which captions show. IconCellAt finds the cell number, ApplyIconCell stores
// that cell's choice in the tool mode, the Flow-Lines choice or the caller's current kind, and
// UpdateToolState rebuilds the pressed flags and captions from all three. ApplyIconCell leaves
// flags and captions alone, so they are stale until UpdateToolState runs.
std::string_view ModeCaptionText(int toolMode) {
    // The misspelling is the program's own wording and stays.
    static constexpr std::array<std::string_view, 7> Texts{
        "Insert Singulatity...", "Move Singulatity...", "Cut Singulatity...", "Particle Emission...",
        "Square Emission...",    "Circulation Mode...", "Graph Mode...",
    };
    return toolMode >= 1 && toolMode <= 7 ? Texts[static_cast<std::size_t>(toolMode - 1)]
                                          : std::string_view{};
}

std::string_view FlowCaptionText(FlowLineKind kind) {
    const int flowLineKind = static_cast<int>(kind);
    // 3 and 4 read the other way round from their menu items; users know the captions as they are.
    static constexpr std::array<std::string_view, 6> Texts{
        "Trajectory...",   "Equipotential Lines...", "Stream Lines Psi constant...",
        "Stream Lines...", "Pressure Fields...",     "Speed Vectors...",
    };
    return flowLineKind >= 1 && flowLineKind <= 6 ? Texts[static_cast<std::size_t>(flowLineKind - 1)]
                                                  : std::string_view{};
}

std::string_view KindCaptionText(int kind) {
    switch (kind) {
    case 301:
        return "Source/Sink...";
    case 302:
        return "Vortex...";
    case 303:
        return "Dipole...";
    default:
        return {};
    }
}

void UpdateToolState(ToolState& state, int currentKind) {
    // Cleared first, so that the cell of an earlier choice does not stay pressed beside the new
    // one.
    state.iconPressed.fill(0);
    if (state.toolMode >= 1 && state.toolMode <= 7) {
        state.iconPressed[static_cast<std::size_t>(state.toolMode - 1)] = 1;
        state.modeCaption = ModeCaptionText(state.toolMode);
    }
    if (FlowLineKindFromNumber(static_cast<int>(state.flowLineKind))) {
        // Choices count from 1 and their cells start at index 7, hence the 6: choice 1 presses
        // index 7, choice 6 index 12.
        state.iconPressed[static_cast<std::size_t>(6 + static_cast<int>(state.flowLineKind))] = 1;
        state.flowCaption = FlowCaptionText(state.flowLineKind);
    }
    if (currentKind >= 301 && currentKind <= 303) {
        // Kind 302 gives index 13 + 302 - 301 = 14, the Vortex cell.
        state.iconPressed[static_cast<std::size_t>(13 + currentKind - 301)] = 1;
        state.kindCaption = KindCaptionText(currentKind);
    }
}

std::optional<int> IconCellAt(int x, int y) {
    for (int i = 0; i < IconCellCount; ++i) {
        const int left = IconCells[static_cast<std::size_t>(i)].x;
        // The excluded right edge keeps neighbours apart: cell 1 takes x 506 to 531, and 532
        // already belongs to cell 2.
        if (x >= left && x < left + 26 && y >= IconStripTop && y < 46) return i + 1;
    }
    return std::nullopt;
}

void ApplyIconCell(int cell, ToolState& state, std::int16_t& currentKind) {
    // A cell outside 1..16 changes nothing. Cell 9 gives Flow-Lines choice 9 - 7 = 2, cell 15
    // gives kind 301 + 15 - 14 = 302.
    if (cell >= 1 && cell <= 7)
        state.toolMode = static_cast<std::int16_t>(cell);
    else if (cell >= 8 && cell <= 13)
        state.flowLineKind = static_cast<FlowLineKind>(cell - 7);
    else if (cell >= 14 && cell <= 16)
        currentKind = static_cast<std::int16_t>(301 + cell - 14);
}

} // namespace velkora
