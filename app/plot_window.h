// SPDX-License-Identifier: MIT
#pragma once

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "analysis/contour_drag.h"
#include "analysis/stagnation_marks.h"
#include "app/live_frames.h"
#include "app/plot_pictures.h"
#include "app/shell_services.h"
#include "app/tools/move_tool.h"
#include "document/document.h"
#include "document/flow_change.h"
#include "gui/picture_jobs.h"
#include "gui/shell_pictures.h"
#include "model/flow_model.h"
#include "palette/scale_range.h"
#include "platform/escape_poll.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"

namespace velkora {

class PlotTools;

/// \brief The plot window: shows its image, rebuilds it from the retained picture, runs "Go" and the
/// emissions on a worker thread, and hands mouse actions to the tool of the current mode (app/tools).
///
/// Its visible content is `visibleImage()`. A repaint rebuilds it in the painter's order: axes, the
/// retained picture while valid, symbols. While a picture runs, the worker draws into the visible image
/// and this window only shows it, about 25 times a second.
class PlotWindow final : public QWidget {
    Q_OBJECT
  public:
    PlotWindow(Document& doc, StatusSink& status, KeyStateEscapePoll& escape, ShellServices& services,
               QWidget* parent = nullptr);
    ~PlotWindow() override;

    /// \brief Commands from the main window: 105 print, 202 copy, 401 go, 30000 create the retained picture.
    void command(int id);

    /// \brief Marks the retained picture invalid and asks for a repaint with background erase.
    void refreshPlot();
    /// \brief Asks for a repaint; with `erase` the background is cleared first.
    void invalidate(bool erase);
    /// \brief Clears the retained picture's valid mark (the main window does this before Go).
    void clearRetainedValid() { retainedValid_ = 0; }

    /// \brief True while Go, an emission or a printed page runs on the worker thread, and while a
    /// circulation walk or a graph runs: only Escape may act then.
    [[nodiscard]] bool pictureRunning() const { return jobs_->holdsInput(); }
    /// \brief The long jobs of this window, one at a time (printing draws its page there too).
    [[nodiscard]] PictureJobs& pictureJobs() { return *jobs_; }

    [[nodiscard]] const QImage& visibleImage() const { return visible_; }
    [[nodiscard]] const QImage& retainedPicture() const { return retained_; }
    [[nodiscard]] bool retainedValid() const { return retainedValid_ != 0; }
    [[nodiscard]] long goCount() const { return goCount_; }
    [[nodiscard]] const MoveDrag& moveDrag() const;
    [[nodiscard]] const ContourDrag& contourDrag() const;
    /// \brief The name of the cursor the window shows now ("MOVE_CRS", ...), empty for none of its own.
    [[nodiscard]] QString cursorName() const { return cursor_ ? CursorResourceName(*cursor_) : QString(); }
    /// \brief HORZRES x VERTRES of the pictures: the size of the screen the window is on.
    [[nodiscard]] QSize deviceSize() const;

    /// \brief Rebuilds the visible image now if a repaint is pending (a paint does it too).
    void flushRepaint();

    /// \brief Puts the picture on the clipboard with the product notice.
    void copyPlotToClipboard();
    void editSingularityAt(double x, double y);
    void deleteSingularityAt(double x, double y);

    /// \brief Zooms by WheelZoomFactor per notch (negative notches zoom out) about pixel `p`, whose world
    /// point stays under it. Refused, with a status message, where the view would stop working.
    bool zoomAt(QPoint p, int notches);
    /// \brief Moves the view so that the picture follows a drag of `delta` pixels.
    bool panBy(QPoint delta);
    /// \brief Fits the view to `bounds` as a view change of kind `change`; false when the
    /// bounds are those shown already or cannot be shown.
    bool showBounds(const ViewBounds& bounds, FlowChange change);

    /// \brief Hook for the printing routine: run by command 105 with this window.
    std::function<void(PlotWindow&)> printJob;
    /// \brief The palette the colour maps and stream bands paint with.
    const ColorPalette* palette = nullptr;
    /// \brief Mark the flow's stagnation points after the symbols (Options "Stagnation Points").
    bool showStagnationPoints = false;
    /// \brief True while the stagnation points of the flow shown are being searched off this thread; the
    /// marks appear when the search ends.
    [[nodiscard]] bool stagnationSearchRunning() const { return stagnationSearching_; }

    /// \brief Options "Live Redraw": a singularity dragged with the move tool carries the current Flow-Lines
    /// picture along, frame by frame, instead of the not-xor box.
    bool liveRedraw = false;
    /// \brief With Live Redraw on, redraws the current picture as Refresh then "Go" would, once no frame
    /// or picture is running; nothing otherwise, or while a singularity is being dragged.
    void redrawLive();
    /// \brief Live frames drawn to their end and shown so far.
    [[nodiscard]] long liveFramesShown() const { return frames_->framesShown(); }
    /// \brief True while a live frame is being drawn.
    [[nodiscard]] bool liveFrameRunning() const { return frames_->running(); }

    /// \brief A drawing context on the visible image, as a paint on the user-interface thread has it.
    void drawOnWindow(const std::function<void(PictureContext&)>& draw);

  signals:
    /// \brief The flow or the view changed by a user's action: `change` says how, `kind` is the
    /// singularity kind it concerns.
    void flowEdited(FlowChange change, int kind);
    /// \brief The pointer's world position as "X: %.2lf, Y: %.2lf".
    void positionChanged(const QString& text);
    /// \brief A flow picture or an emission has finished (after "Done ..." is shown).
    void pictureFinished();
    /// \brief A colour map completed with this value range (for the colour scale window).
    void scaleRangeChanged(double low, double high);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void go();
    void createRetainedPicture();
    void emitAt(QPoint p, bool square);
    void walkContour(long long samples,
                     const std::function<void(PictureContext& walk, const BusyCallback& busy)>& walk);
    void chooseCursor();
    void rebuildVisible();
    void markStagnationPoints();
    void eraseStagnationMarks();
    void searchStagnationPoints();
    void stagnationPointsFound(const FlowModel& flow, std::vector<StagnationPoint> points);
    void takeRetainedPicture();
    void resizeImages(QSize size);

    /// True while Go or an emission draws on the visible image.
    [[nodiscard]] bool drawingPicture() const { return jobs_->running(PictureJobKind::Picture); }
    /// Runs a picture on the worker thread, then `finish` on this thread.
    void runPicture(std::function<void(PictureContext&)> draw, std::function<void()> finish);
    void pictureDone();
    void requestDragFrame();
    void showFrame(QImage& frame);

    Document& doc_;
    // The parts of the document the window reads most.
    FlowModel& model_;
    ViewTransform& view_;
    ShellState& shell_;
    StatusSink& status_;
    KeyStateEscapePoll& escape_;
    ShellServices& services_;

    QImage visible_;
    QImage retained_;
    StagnationPointCache stagnation_;
    /// The pixels under each stagnation mark, so that a picture or a repaint starts from the window without
    /// them and they never reach the retained picture.
    std::vector<std::pair<QPoint, QImage>> underMarks_;
    /// The search of a crowded flow takes a good part of a second: it runs here, never on this thread.
    std::thread stagnationSearch_;
    bool stagnationSearching_ = false;
    std::int16_t retainedValid_ = 0;
    long goCount_ = 0;
    ScaleRangeStore pictureScale_; ///< the range of the map "Go" is drawing, set by its job
    bool repaintPending_ = true;
    bool painting_ = false; ///< a painter of this thread is on the visible image
    bool erasePending_ = true;
    class Host; ///< what the mouse tools may ask of this window
    std::unique_ptr<Host> host_;
    std::unique_ptr<PlotTools> tools_; ///< the mouse tools, one per tool mode, and the view tool
    QHash<int, QCursor> cursors_;      ///< by ShellCursorId
    std::optional<ShellCursorId> cursor_;

    /// Go, the emissions, live frames, printed pages and the circulation walk, one at a time; stopped and
    /// waited for first when the window goes, whatever else is torn down after.
    std::unique_ptr<PictureJobs> jobs_;
    std::unique_ptr<LiveFrames> frames_; ///< the frames of a live drag
    bool redrawAfterPicture_ = false;    ///< a live redraw was asked for while a picture ran
    std::mutex visiblePixels_; ///< held by each drawing call of the worker and by a paint that shows them
    std::function<void()> finish_;
    QSize pendingSize_;
};

} // namespace velkora
