// SPDX-License-Identifier: MIT
#include "app/picture_worker.h"

namespace velkora {

// A job passes from start through the worker thread to a queued call of finished; the worker
// lambda itself touches only the atomic `returned_`, leaving `busy_` and `done_` to the other
// side.
PictureWorker::PictureWorker(QWidget& shown) : QObject(&shown), shown_(shown) {
    repaint_.setInterval(40);
    connect(&repaint_, &QTimer::timeout, &shown_, [this] { shown_.update(); });
}

PictureWorker::~PictureWorker() {
    join();
}

void PictureWorker::start(std::function<void()> job, std::function<void()> done) {
    busy_ = true;
    done_ = std::move(done);
    returned_.store(false);
    thread_ = std::thread([this, job = std::move(job)] {
        job();
        returned_.store(true);
        // Queued behind whatever the job sent to this thread (a colour map's range, say).
        QMetaObject::invokeMethod(
            this, [this] { finished(); }, Qt::QueuedConnection);
    });
    repaint_.start();
}

void PictureWorker::join() {
    // The joinable test lets finished, the owner and the destructor each call this in turn.
    if (thread_.joinable()) thread_.join();
    repaint_.stop();
}

void PictureWorker::finished() {
    if (!busy_ || !returned_.load()) return;
    join();
    busy_ = false;
    // `busy_` is cleared and `done_` emptied before the call, so `done` may start the next job.
    if (done_) std::exchange(done_, nullptr)();
}

} // namespace velkora
