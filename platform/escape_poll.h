#pragma once

#include <atomic>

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

} // namespace velkora
