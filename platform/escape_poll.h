// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <functional>
#include <utility>

namespace velkora {

/// \brief The only way to stop a long picture: polled where each routine says.
class EscapePoll {
  public:
    virtual ~EscapePoll() = default;
    /// \brief True when Escape is down now or was pressed since the previous poll.
    [[nodiscard]] virtual bool escapePressed() = 0;
};

/// \brief Never pressed: the command line and pictures that must run to completion.
class NeverEscape final : public EscapePoll {
  public:
    [[nodiscard]] bool escapePressed() override { return false; }
};

/// \brief Fed from key events on one thread and polled by a picture on another.
class KeyStateEscapePoll final : public EscapePoll {
  public:
    void keyDown() {
        down_.store(true);
        pressed_.store(true);
    }
    void keyUp() { down_.store(false); }
    /// \brief Forgets a press that no picture has seen, before a new picture starts.
    void reset() {
        down_.store(false);
        pressed_.store(false);
    }
    [[nodiscard]] bool escapePressed() override {
        const bool pressed = pressed_.exchange(false);
        return pressed || down_.load();
    }

  private:
    std::atomic<bool> down_{false};
    std::atomic<bool> pressed_{false};
};

/// \brief Passes every poll on to another EscapePoll and, every `interval` polls, first calls a hook with
/// the number of polls so far: a routine that polls once per unit of work thereby reports its progress.
class CountingEscapePoll final : public EscapePoll {
  public:
    CountingEscapePoll(EscapePoll& inner, long interval, std::function<void(long polls)> hook)
        : inner_(inner), interval_(interval > 0 ? interval : 1), hook_(std::move(hook)) {}
    [[nodiscard]] bool escapePressed() override {
        if (++polls_ % interval_ == 0 && hook_) hook_(polls_);
        return inner_.escapePressed();
    }
    [[nodiscard]] long polls() const { return polls_; }

  private:
    EscapePoll& inner_;
    long interval_;
    std::function<void(long)> hook_;
    long polls_ = 0;
};

} // namespace velkora
