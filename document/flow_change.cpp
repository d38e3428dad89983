// SPDX-License-Identifier: MIT
#include "document/flow_change.h"

#include <array>
#include <string_view>

#include "model/singularity.h"

namespace velkora {

namespace {

/// One row per change, in the order of FlowChange.
struct ChangeRow {
    FlowChange change;
    // Views a string literal, which lives as long as the program, so the row owns no text.
    std::string_view text;
    bool namedByKind; ///< the text is followed by the singularity kind's name
    FlowRefresh refresh;
    bool merges;
};

// The size is written out, so a surplus row does not compile. A forgotten one leaves a zeroed row
// at the end, whose change reads as Insert and fails the order check below.
constexpr std::array<ChangeRow, 22> Rows{{
    {FlowChange::Insert, "Insert", true, FlowRefresh::Plot, false},
    {FlowChange::Move, "Move", true, FlowRefresh::Plot, false},
    {FlowChange::Delete, "Delete", true, FlowRefresh::Plot, false},
    {FlowChange::EditSingularity, "Edit", true, FlowRefresh::Plot, false},
    {FlowChange::SingularityList, "Singularities List", false, FlowRefresh::Plot, false},
    {FlowChange::ListEdit, "List Edit", false, FlowRefresh::Plot, false},
    {FlowChange::ListAdd, "List Add", false, FlowRefresh::Plot, false},
    {FlowChange::ListCut, "List Cut", false, FlowRefresh::Plot, false},
    {FlowChange::ListPaste, "List Paste", false, FlowRefresh::Plot, false},
    {FlowChange::UniformSpeed, "Uniform Flow Speed", false, FlowRefresh::UniformBoxes, true},
    {FlowChange::UniformAngle, "Uniform Flow Angle", false, FlowRefresh::UniformBoxes, true},
    {FlowChange::Scale, "Scale", false, FlowRefresh::Plot, false},
    {FlowChange::PlotParameters, "Plot Parameters", false, FlowRefresh::Plot, false},
    {FlowChange::DrawOptions, "Draw Options", false, FlowRefresh::None, false},
    {FlowChange::Colors, "Colors", false, FlowRefresh::None, false},
    {FlowChange::ColorBlockSize, "Color Block Size", false, FlowRefresh::None, false},
    {FlowChange::CirculationPoints, "n. Points", false, FlowRefresh::None, false},
    {FlowChange::ResetData, "Reset Data", false, FlowRefresh::Plot, false},
    {FlowChange::ZoomIn, "Zoom In", false, FlowRefresh::Plot, false},
    {FlowChange::ZoomOut, "Zoom Out", false, FlowRefresh::Plot, false},
    {FlowChange::Pan, "Pan", false, FlowRefresh::Plot, false},
    {FlowChange::HomeView, "Home View", false, FlowRefresh::Plot, false},
}};

// Compares each row's change with its position, then requires the last row to be HomeView, so a
// table cut short after Pan fails too. This relies on HomeView staying the last enumerator.
constexpr bool RowsInOrder() {
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (static_cast<std::size_t>(Rows[i].change) != i) return false;
    }
    return Rows.back().change == FlowChange::HomeView;
}
static_assert(RowsInOrder(), "one row per FlowChange, in its order");

// The enumerator's value is the subscript, unchecked: Scale is 11 and reads Rows[11]. The order
// check at compile time is what makes this lookup right.
const ChangeRow& RowOf(FlowChange change) {
    return Rows[static_cast<std::size_t>(change)];
}

/// A kind only a workfile can bring has no name of its own in the history.
std::string_view KindWord(std::int16_t kind) {
    const std::string_view name = SingularityKindName(kind);
    return name.empty() ? std::string_view("Singularity") : name;
}

} // namespace

// The kind matters just for rows with namedByKind: Move with an unnamed kind gives "Move
// Singularity", while Scale gives "Scale" whatever kind is passed.
std::string FlowChangeText(FlowChange change, std::int16_t kind) {
    const ChangeRow& row = RowOf(change);
    std::string text(row.text);
    if (row.namedByKind) text.append(" ").append(KindWord(kind));
    return text;
}

FlowRefresh FlowChangeRefresh(FlowChange change) {
    return RowOf(change).refresh;
}

// Answers from the table alone; joining the steps is left to the caller.
bool FlowChangeMerges(FlowChange change) {
    return RowOf(change).merges;
}

} // namespace velkora
