// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <functional>
#include <optional>

#include "gui/picture_jobs.h"
#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "palette/scale_range.h"
#include "platform/escape_poll.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"
#include "visual/flow_picture.h"

namespace velkora {

/// \brief The state one live frame draws: a copy of the flow as it is at the moment the frame starts, so
/// that the user-interface thread may go on changing the model while the frame is drawn.
struct LiveFrameState {
    FlowModel model;
    ViewTransform view;
    ColorPalette palette;
    FlowLineKind kind = FlowLineKind::Trajectories;
    QSize image;  ///< the plot window's size
    QSize device; ///< HORZRES x VERTRES
};

/// \brief Draws the current Flow-Lines picture over and over while the flow changes under the pointer: each
/// frame is the picture "Go" draws on a freshly repainted window (white, axes, symbols, the picture), drawn
/// on a worker thread into a back buffer and handed over whole when done, so the screen never shows a
/// half-erased frame. Frames never queue: a request while a frame runs only replaces the state waiting for
/// the next one, which starts from the latest state as soon as the running frame is done. Escape stops a
/// frame as it stops "Go", and the status line shows the same texts.
class LiveFrames final : public QObject {
    Q_OBJECT
  public:
    /// \brief The frames are drawn as jobs of `jobs`; `show` receives each finished frame on the
    /// user-interface thread and may swap it with its own image (the buffer it gives back is reused).
    LiveFrames(PictureJobs& jobs, EscapePoll& escape, StatusSink& status, std::function<void(QImage&)> show);
    /// \brief Drops a frame still being drawn and waits for it to leave the buffers.
    ~LiveFrames() override;
    LiveFrames(const LiveFrames&) = delete;
    LiveFrames& operator=(const LiveFrames&) = delete;

    /// \brief Draws a frame of `state`: at once, or when the running frame is done.
    void request(LiveFrameState state);
    /// \brief Drops the running frame (it stops at its next Escape poll and is not shown) and any waiting
    /// request; `then` runs on the user-interface thread once no frame is running, at once if none is.
    void finish(std::function<void()> then);
    /// \brief True while a frame is being drawn.
    [[nodiscard]] bool running() const;
    /// \brief Frames drawn to their end and shown since the start.
    [[nodiscard]] long framesShown() const { return shown_; }

  signals:
    /// \brief A colour map's frame completed with this value range (for the colour scale window).
    void scaleRangeChanged(double low, double high);

  private:
    void start();
    void done();

    /// Escape as the user presses it, or the owner dropping the frame.
    class FrameEscape final : public EscapePoll {
      public:
        FrameEscape(EscapePoll& key, std::atomic<bool>& drop) : key_(key), drop_(drop) {}
        [[nodiscard]] bool escapePressed() override { return drop_.load() || key_.escapePressed(); }

      private:
        EscapePoll& key_;
        std::atomic<bool>& drop_;
    };

    PictureJobs& jobs_;
    EscapePoll& escape_;
    StatusSink& status_;
    std::function<void(QImage&)> show_;
    QImage back_;
    LiveFrameState drawing_;
    std::optional<LiveFrameState> waiting_;
    std::atomic<bool> drop_{false};
    std::atomic<bool> completed_{false}; ///< the frame drawn last ran to its end
    ScaleRangeStore scale_;
    std::function<void()> then_;
    long shown_ = 0;
};

} // namespace velkora
