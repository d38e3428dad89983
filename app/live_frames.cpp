// SPDX-License-Identifier: MIT
#include "app/live_frames.h"

#include <utility>

#include "app/plot_pictures.h"
#include "platform/string_table.h"

namespace velkora {

LiveFrames::LiveFrames(PictureJobs& jobs, EscapePoll& escape, StatusSink& status,
                       std::function<void(QImage&)> show)
    : jobs_(jobs), escape_(escape), status_(status), show_(std::move(show)) {}

LiveFrames::~LiveFrames() {
    drop_.store(true);
    if (running()) jobs_.cancel();
}

bool LiveFrames::running() const {
    return jobs_.running(PictureJobKind::Frame);
}

void LiveFrames::request(LiveFrameState state) {
    if (running()) {
        // The latest state replaces any older one waiting: frames never pile up behind the pointer.
        waiting_ = std::move(state);
        return;
    }
    drawing_ = std::move(state);
    start();
}

void LiveFrames::finish(std::function<void()> then) {
    waiting_.reset();
    if (!running()) {
        if (then) then();
        return;
    }
    then_ = std::move(then);
    drop_.store(true);
}

void LiveFrames::start() {
    // Another job holds the worker (none can while the pointer drags): the frame is left out, and the
    // picture that follows the drop shows the final state anyway.
    if (jobs_.busy()) return;
    drop_.store(false);
    completed_.store(false);
    scale_.updates = 0;
    if (back_.size() != drawing_.image) back_ = QImage(drawing_.image, QImage::Format_RGB32);
    status_.ShowStatus(0, StringId::Working);
    status_.ShowStatus(1, StringId::HitEscToStop);
    // A press nobody polled before this frame started must not stop it; a key held down now does.
    (void)escape_.escapePressed();
    (void)jobs_.start(
        PictureJobKind::Frame,
        [this] {
            back_.fill(Qt::white);
            auto surface = SurfaceOnImage(back_, drawing_.device);
            FrameEscape escape(escape_, drop_);
            PictureContext ctx{drawing_.model, drawing_.view, *surface, escape};
            // The window as a refresh leaves it, then the picture as "Go" draws it over that.
            DrawPlotAxes(ctx);
            DrawPlotSymbols(ctx);
            if (!IsFlowEmpty(drawing_.model))
                completed_.store(Completed(DrawGoPicture(drawing_.kind, ctx, drawing_.palette, scale_)));
        },
        [this] { done(); });
}

void LiveFrames::done() {
    status_.ShowStatus(0, StringId::Done);
    status_.ShowStatus(1, StringId::Blank);
    if (drop_.load()) {
        // Dropped by the owner: what it drew belongs to a state nobody wants any more.
        drop_.store(false);
        if (then_) std::exchange(then_, nullptr)();
        return;
    }
    if (show_) show_(back_);
    ++shown_;
    if (completed_.load() && scale_.updates > 0) emit scaleRangeChanged(scale_.range.low, scale_.range.high);
    if (waiting_) {
        drawing_ = std::move(*waiting_);
        waiting_.reset();
        start();
    }
}

} // namespace velkora
