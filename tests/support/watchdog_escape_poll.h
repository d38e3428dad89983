// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

#include "platform/escape_poll.h"

namespace velkora::test {

/// Thrown by WatchdogEscapePoll when a routine polls more often than its budget allows.
struct PollBudgetExceeded : std::runtime_error {
    PollBudgetExceeded() : std::runtime_error("the routine polled Escape beyond its budget") {}
};

/// An Escape key for routines that might never end: after `budget` polls it throws instead of answering,
/// so that a runaway picture fails its test at once rather than hanging it. With held, every poll sees
/// the key down (a user holding Escape).
class WatchdogEscapePoll final : public EscapePoll {
  public:
    explicit WatchdogEscapePoll(long budget, bool held = false) : budget_(budget), held_(held) {}
    [[nodiscard]] bool escapePressed() override {
        if (++polls_ > budget_) throw PollBudgetExceeded();
        return held_;
    }
    [[nodiscard]] long polls() const { return polls_; }

  private:
    long budget_;
    bool held_;
    long polls_ = 0;
};

} // namespace velkora::test
