#pragma once

#include <cstddef>

#include "platform/escape_poll.h"

namespace velkora::test {

/// Presses Escape at one chosen poll (counting from 1) and counts every poll; 0 never presses.
class ScriptedEscape final : public EscapePoll {
  public:
    explicit ScriptedEscape(std::size_t pressAt = 0) : pressAt_(pressAt) {}
    [[nodiscard]] bool escapePressed() override { return ++polls == pressAt_; }
    std::size_t polls = 0;

  private:
    std::size_t pressAt_;
};

} // namespace velkora::test
