// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/escape_poll.h"

namespace velkora::python {

/// \brief Ctrl+C stops long work the way Escape stops "Go". The work runs with the interpreter's lock
/// released; a poll on the thread that called in takes the lock back now and then and lets Python run its
/// signal handlers: a handler that raised (KeyboardInterrupt) counts as Escape, and its exception stays
/// set for the caller to raise. Polls on other threads (a picture's helpers) see the same press.
class InterruptPoll final : public EscapePoll {
  public:
    InterruptPoll();
    [[nodiscard]] bool escapePressed() override;
    /// \brief True once a signal handler raised; the Python error is then set on the calling thread.
    [[nodiscard]] bool interrupted() const { return interrupted_.load(); }

  private:
    std::thread::id caller_;
    std::atomic<bool> interrupted_{false};
    std::chrono::steady_clock::time_point nextCheck_;
};

} // namespace velkora::python
