// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <thread>

namespace velkora {

/// \brief Runs one long picture at a time on a worker thread while the user-interface thread stays free:
/// the widget that shows the picture is repainted about 25 times a second so the picture grows on screen,
/// and when the job has returned, `done` runs on the user-interface thread, after every update the job
/// queued there.
class PictureWorker final : public QObject {
    Q_OBJECT
  public:
    explicit PictureWorker(QWidget& shown);
    /// \brief Waits for a job still running; the owner stops it first (as Escape would).
    ~PictureWorker() override;
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    /// \brief Starts `job` on the worker thread; nothing may be running.
    void start(std::function<void()> job, std::function<void()> done);
    /// \brief True from start until `done` has been called.
    [[nodiscard]] bool busy() const { return busy_; }
    /// \brief Waits for the job to return without calling `done` (the owner is going away).
    void join();

  private:
    void finished();

    QWidget& shown_;
    QTimer repaint_;
    std::thread thread_;
    std::atomic<bool> returned_{false};
    bool busy_ = false;
    std::function<void()> done_;
};

} // namespace velkora
