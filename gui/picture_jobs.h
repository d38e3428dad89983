// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QEventLoop;

namespace velkora {

/// \brief What a long job is to the window it runs for.
enum class PictureJobKind {
    Picture, ///< "Go" or an emission drawing on the window's image: no other input, repainted as it grows
    Frame,   ///< a live frame drawn into a back buffer while the pointer goes on moving
    Page,    ///< a printed page: no other input
    Walk,    ///< a circulation walk or a graph on the calling thread, letting events in now and then
};

/// \brief Starts a thread running its argument, or throws std::system_error when none can be had.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

/// \brief Runs the shell's long jobs one at a time on one worker thread, started with the first job and
/// kept until the runner goes, and holds the one busy state the windows ask.
///
/// Every query and call belongs to the user-interface thread. A job that draws on the window
/// (`Picture`, `Frame`) has the window repainted about 25 times a second while it runs, so the picture
/// grows on screen. When no thread can be had the job runs on the calling thread instead, its end reported
/// the same way. Stopping a job is the job's own business (its Escape poll); the runner only waits.
/// Destroying the runner waits for a running job to return and never calls its `done`.
class PictureJobs final : public QObject {
    Q_OBJECT
  public:
    /// \brief `repaint` is called while a job draws on the window; `starter` makes the worker thread
    /// (a plain std::thread when empty).
    explicit PictureJobs(std::function<void()> repaint = {}, ThreadStarter starter = {});
    /// \brief Waits for a running job to return (the owner stops it first, as Escape would).
    ~PictureJobs() override;
    PictureJobs(const PictureJobs&) = delete;
    PictureJobs& operator=(const PictureJobs&) = delete;

    /// \brief Starts `job` on the worker; `done` runs on this thread after the job has returned, queued
    /// behind whatever the job sent to this thread. Refused (false) while another job runs.
    bool start(PictureJobKind kind, std::function<void()> job, std::function<void()> done);
    /// \brief Runs `job` on the worker and returns once it has returned, events flowing meanwhile.
    /// Refused (false, `job` not run) while another job runs.
    bool run(PictureJobKind kind, std::function<void()> job);
    /// \brief Marks a job the calling thread runs itself as the running job until `leave`; it lets events
    /// in with `letEventsIn`. Refused (false) while another job runs.
    bool enter(PictureJobKind kind);
    /// \brief Ends the job begun with `enter`; nothing otherwise.
    void leave();
    /// \brief Lets waiting events in, so that the window repaints and Escape reaches the job's poll.
    static void letEventsIn();
    /// \brief Waits for a running job to return and forgets it: its `done` is never called.
    void cancel();

    /// \brief True from the start of a job until its `done` has been called (or `run` or `leave`).
    [[nodiscard]] bool busy() const { return current_.has_value(); }
    /// \brief True while a job runs that keeps every other input out: all but a live frame.
    [[nodiscard]] bool holdsInput() const { return current_ && *current_ != PictureJobKind::Frame; }
    /// \brief True while a job of this kind runs.
    [[nodiscard]] bool running(PictureJobKind kind) const { return current_ == kind; }
    /// \brief True once the worker thread exists.
    [[nodiscard]] bool hasThread() const { return thread_.joinable(); }

  protected:
    bool event(QEvent* event) override;

  private:
    void work();
    bool hand(std::function<void()>& job, QEvent*& end);
    void returned(unsigned long serial);

    std::optional<PictureJobKind> current_; ///< the busy state: the kind of the running job
    bool here_ = false;                     ///< the running job is the calling thread's own
    std::function<void()> done_;
    unsigned long serial_ = 0;      ///< the running job's number: a late report of a forgotten job is ignored
    QEventLoop* waiting_ = nullptr; ///< the loop `run` turns while its job runs
    const int returnedEvent_;       ///< the event type of a job's end
    std::function<void()> repaint_;
    QTimer repaintTimer_;

    ThreadStarter starter_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_; ///< a job handed over, or quitting
    std::condition_variable idle_; ///< the worker has finished its job
    std::function<void()> next_;   ///< handed over, not yet taken
    QEvent* nextEnd_ = nullptr;    ///< what the worker posts back when the job handed over has returned
    bool working_ = false;         ///< a job is handed over or running on the worker
    bool quit_ = false;
};

} // namespace velkora
