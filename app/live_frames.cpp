// SPDX-License-Identifier: MIT
#include "app/live_frames.h"

#include <QWidget>
#include <utility>

#include "app/picture_worker.h"
#include "app/plot_pictures.h"
#include "platform/string_table.h"

namespace velkora {

LiveFrames::LiveFrames(QWidget& shown, EscapePoll& escape, StatusSink& status,
                       std::function<void(QImage&)> show)
    : QObject(&shown), escape_(escape), status_(status), show_(std::move(show)),
      worker_(new PictureWorker(shown)) {}

LiveFrames::~LiveFrames() {
    drop_.store(true);
    worker_->join();
}

bool LiveFrames::running() const {
    return worker_->busy();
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
    drop_.store(false);
    completed_.store(false);
    scale_.updates = 0;
    if (back_.size() != drawing_.image) back_ = QImage(drawing_.image, QImage::Format_RGB32);
    status_.ShowStatus(0, StringId::Working);
    status_.ShowStatus(1, StringId::HitEscToStop);
    // A press nobody polled before this frame started must not stop it; a key held down now does.
    (void)escape_.escapePressed();
    worker_->start(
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
