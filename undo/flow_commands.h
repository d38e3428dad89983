// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>

#include "undo/flow_snapshot.h"

namespace velkora {

/// \brief The kinds of change the history records; each has its own command class and its own text.
enum class FlowChange {
    Insert,
    Move,
    Delete,
    EditSingularity,
    SingularityList,
    ListEdit, ///< ListEdit + SingularityListChange: one change made in the list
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

/// \brief What the program does after putting a snapshot back, as it did after the original change.
enum class FlowRefresh {
    None,        ///< values the next picture reads; nothing on screen shows them
    Plot,        ///< the plot is refreshed and the retained picture dropped
    UniformBoxes ///< the angle and speed boxes show the uniform flow again
};

/// \brief Puts a snapshot back into the program and refreshes the screen as the change did.
using FlowApply = std::function<void(const FlowSnapshot&, FlowRefresh)>;

/// \brief A recorded change: the state before and after it. The change has already happened when the
/// command is pushed, so its first redo does nothing.
class FlowChangeCommand : public QUndoCommand {
  public:
    FlowChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, const QString& text,
                      FlowRefresh refresh);
    void undo() override;
    void redo() override;
    [[nodiscard]] const FlowSnapshot& before() const { return before_; }
    [[nodiscard]] const FlowSnapshot& after() const { return after_; }
    /// \brief No later change merges into this step any more.
    void seal() { sealed_ = true; }

  protected:
    FlowSnapshot after_;
    bool sealed_ = false;

  private:
    FlowApply apply_;
    FlowSnapshot before_;
    FlowRefresh refresh_;
    bool done_ = true;
};

/// \brief A singularity placed with the mouse.
class InsertSingularityCommand final : public FlowChangeCommand {
  public:
    InsertSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, int kind);
};

/// \brief A singularity dragged to a new place.
class MoveSingularityCommand final : public FlowChangeCommand {
  public:
    MoveSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, int kind);
};

/// \brief A singularity removed with the mouse.
class DeleteSingularityCommand final : public FlowChangeCommand {
  public:
    DeleteSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, int kind);
};

/// \brief A singularity changed in its edit dialog (Ctrl+click).
class EditSingularityCommand final : public FlowChangeCommand {
  public:
    EditSingularityCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, int kind);
};

/// \brief One edit, addition, cut or paste in the singularity list (or, for SingularityList, whatever the
/// list changed without saying).
class SingularityListCommand final : public FlowChangeCommand {
  public:
    SingularityListCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, FlowChange which);
};

/// \brief The uniform flow's speed or angle typed in its box; successive keystrokes in the same box
/// make one step.
class UniformFlowCommand final : public FlowChangeCommand {
  public:
    UniformFlowCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, FlowChange which);
    [[nodiscard]] int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

  private:
    FlowChange which_;
};

/// \brief New bounds from the Scale dialog.
class ScaleCommand final : public FlowChangeCommand {
  public:
    ScaleCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief New dt, dx, dy.
class PlotParametersCommand final : public FlowChangeCommand {
  public:
    PlotParametersCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief New choice of trajectory families.
class DrawOptionsCommand final : public FlowChangeCommand {
  public:
    DrawOptionsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief New line colours.
class ColorsCommand final : public FlowChangeCommand {
  public:
    ColorsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief New cell size of the colour maps.
class ColorBlockSizeCommand final : public FlowChangeCommand {
  public:
    ColorBlockSizeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief New number of circulation steps.
class CirculationPointsCommand final : public FlowChangeCommand {
  public:
    CirculationPointsCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief The table emptied by Reset Data.
class ResetDataCommand final : public FlowChangeCommand {
  public:
    ResetDataCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after);
};

/// \brief A wheel zoom, a middle-button pan or the return to the home bounds.
class ViewChangeCommand final : public FlowChangeCommand {
  public:
    ViewChangeCommand(FlowApply apply, FlowSnapshot before, FlowSnapshot after, FlowChange which);
};

/// \brief The name of a singularity kind in command texts ("Vortex").
[[nodiscard]] QString KindName(int kind);

} // namespace velkora
