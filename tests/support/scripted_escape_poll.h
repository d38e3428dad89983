// SPDX-License-Identifier: MIT
#pragma once

#include <set>

#include "platform/escape_poll.h"

namespace velkora::test {

/// An Escape key that a test scripts by poll number: polls listed in pressedAt (counted from 1) see a press;
/// from heldFrom on (0: never) the key is held down and every poll sees it.
class ScriptedEscapePoll final : public EscapePoll {
  public:
    ScriptedEscapePoll() = default;
    explicit ScriptedEscapePoll(std::set<long> pressedAt, long heldFrom = 0)
        : pressedAt_(std::move(pressedAt)), heldFrom_(heldFrom) {}
    [[nodiscard]] bool escapePressed() override {
        ++polls_;
        return pressedAt_.count(polls_) > 0 || (heldFrom_ > 0 && polls_ >= heldFrom_);
    }
    [[nodiscard]] long polls() const { return polls_; }

  private:
    std::set<long> pressedAt_;
    long heldFrom_ = 0;
    long polls_ = 0;
};

} // namespace velkora::test
