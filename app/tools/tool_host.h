// SPDX-License-Identifier: MIT
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

#include "analysis/contour_drag.h"
#include "app/shell_services.h"
#include "document/flow_change.h"
#include "document/shell_state.h"
#include "model/flow_model.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"
#include "visual/picture_context.h"

class QWidget;

namespace velkora {

/// \brief What a mouse tool may ask of the plot window it works in: the flow and its view, the shell's
/// choices, the status line and message boxes, drawing on the visible image, and the few window actions a
/// tool starts (an emission, a live frame, a contour walk, a repaint).
class ToolHost {
  public:
    virtual ~ToolHost() = default;

    [[nodiscard]] virtual FlowModel& model() = 0;
    [[nodiscard]] virtual ViewTransform& view() = 0;
    [[nodiscard]] virtual ShellState& shell() = 0;
    [[nodiscard]] virtual StatusSink& status() = 0;
    [[nodiscard]] virtual ShellServices& services() = 0;
    /// \brief The window a dialog a tool opens belongs to.
    [[nodiscard]] virtual QWidget* dialogOwner() = 0;
    /// \brief The plot window's size in pixels.
    [[nodiscard]] virtual QSize plotSize() const = 0;
    /// \brief Options "Live Redraw" is on: a moved singularity carries the picture along.
    [[nodiscard]] virtual bool liveRedraw() const = 0;
    /// \brief True while any tool holds a drag whose outline is drawn in the pixels of the current view.
    [[nodiscard]] virtual bool dragInProgress() const = 0;

    /// \brief A drawing context on the visible image, as a paint on the user-interface thread has it.
    virtual void drawOnWindow(const std::function<void(PictureContext&)>& draw) = 0;
    /// \brief Brings the window's screen up to date now (before a modal box opens over it).
    virtual void repaintNow() = 0;
    /// \brief Marks the retained picture invalid and asks for a repaint with background erase.
    virtual void refreshPlot() = 0;
    /// \brief Asks for a repaint; with `erase` the background is cleared first.
    virtual void invalidate(bool erase) = 0;
    /// \brief Keeps every mouse event for the window until releasePointer.
    virtual void grabPointer() = 0;
    virtual void releasePointer() = 0;

    /// \brief Runs a particle path (or a flow square, with `square`) from pixel `p` as a picture.
    virtual void startEmission(QPoint p, bool square) = 0;
    /// \brief Asks for a live frame of the singularity being moved.
    virtual void requestDragFrame() = 0;
    /// \brief Runs `walk` on this thread with the window's Escape poll: once the walk has taken a moment it
    /// shows how far it got out of `samples` and lets events in now and then. `walk` gets the picture
    /// context to walk on and the busy callback that shows the wait cursor around the integral.
    virtual void
    walkContour(long long samples,
                const std::function<void(PictureContext& walk, const BusyCallback& busy)>& walk) = 0;

    /// \brief The flow or the view changed by the user's action, and the kind it concerns.
    virtual void flowEdited(FlowChange change, int kind) = 0;
    /// \brief The pointer's world position, as the status line shows it.
    virtual void positionChanged(const QString& text) = 0;
};

} // namespace velkora
