// SPDX-License-Identifier: MIT
#include "gui/picture_jobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <system_error>
#include <utility>

namespace velkora {

namespace {

/// The end of a job, posted to the runner's thread.
class JobReturned final : public QEvent {
  public:
    JobReturned(int type, unsigned long serial) : QEvent(static_cast<QEvent::Type>(type)), serial(serial) {}
    const unsigned long serial;
};

} // namespace

PictureJobs::PictureJobs(std::function<void()> repaint, ThreadStarter starter)
    : returnedEvent_(QEvent::registerEventType()), repaint_(std::move(repaint)),
      starter_(std::move(starter)) {
    repaintTimer_.setInterval(40);
    connect(&repaintTimer_, &QTimer::timeout, this, [this] {
        if (repaint_) repaint_();
    });
}

PictureJobs::~PictureJobs() {
    cancel();
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool PictureJobs::start(PictureJobKind kind, std::function<void()> job, std::function<void()> done) {
    if (current_) return false;
    current_ = kind;
    here_ = false;
    done_ = std::move(done);
    const unsigned long serial = ++serial_;
    if (repaint_ && (kind == PictureJobKind::Picture || kind == PictureJobKind::Frame)) repaintTimer_.start();
    // The end is made here and only posted by the worker: what the windows' event filters read of it was
    // written on this thread.
    QEvent* end = new JobReturned(returnedEvent_, serial);
    if (!hand(job, end)) {
        // No thread to be had: the job runs here rather than not at all, and ends as it would have.
        job();
        job = nullptr;
        QCoreApplication::postEvent(this, end);
    }
    return true;
}

bool PictureJobs::run(PictureJobKind kind, std::function<void()> job) {
    if (current_) return false;
    QEventLoop loop;
    bool finished = false;
    (void)start(kind, std::move(job), [&] {
        finished = true;
        loop.quit();
    });
    if (finished) return true;
    waiting_ = &loop;
    const QPointer<PictureJobs> alive(this);
    loop.exec();
    // A runner destroyed meanwhile has waited for the job and quit this loop itself.
    if (alive) waiting_ = nullptr;
    return true;
}

bool PictureJobs::enter(PictureJobKind kind) {
    if (current_) return false;
    current_ = kind;
    here_ = true;
    ++serial_;
    return true;
}

void PictureJobs::leave() {
    if (!here_) return;
    here_ = false;
    current_.reset();
}

void PictureJobs::letEventsIn() {
    QCoreApplication::processEvents();
}

void PictureJobs::cancel() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !working_; });
    }
    // A report still on its way belongs to no job any more.
    ++serial_;
    repaintTimer_.stop();
    done_ = nullptr;
    current_.reset();
    here_ = false;
    if (waiting_) std::exchange(waiting_, nullptr)->quit();
}

bool PictureJobs::hand(std::function<void()>& job, QEvent*& end) {
    if (!thread_.joinable()) {
        try {
            auto loop = [this] { work(); };
            thread_ = starter_ ? starter_(loop) : std::thread(loop);
        } catch (const std::system_error&) {
            return false;
        }
        if (!thread_.joinable()) return false;
    }
    {
        const std::lock_guard lock(mutex_);
        next_ = std::move(job);
        nextEnd_ = std::exchange(end, nullptr);
        working_ = true;
    }
    wake_.notify_one();
    return true;
}

void PictureJobs::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || next_; });
        // A job handed over just before the runner went still runs: its owner waits for it.
        if (!next_) return;
        std::function<void()> job = std::exchange(next_, nullptr);
        QEvent* end = std::exchange(nextEnd_, nullptr);
        lock.unlock();
        job();
        // The job's captures go before its end is reported, so nothing of it outlives `done`.
        job = nullptr;
        lock.lock();
        if (!next_) working_ = false;
        idle_.notify_all();
        // Queued behind whatever the job sent to the user-interface thread (a colour map's range, say),
        // and posted under the lock, which `event` takes: the end is seen after all the job wrote, even by
        // a race detector that cannot look into the event queue.
        QCoreApplication::postEvent(this, end);
    }
}

bool PictureJobs::event(QEvent* event) {
    if (event->type() != returnedEvent_) return QObject::event(event);
    // The worker posted this under the lock: taking it orders everything the job wrote before what follows.
    { const std::lock_guard lock(mutex_); }
    returned(static_cast<JobReturned*>(event)->serial);
    return true;
}

void PictureJobs::returned(unsigned long serial) {
    if (serial != serial_ || !current_ || here_) return;
    repaintTimer_.stop();
    current_.reset();
    if (done_) std::exchange(done_, nullptr)();
}

} // namespace velkora
