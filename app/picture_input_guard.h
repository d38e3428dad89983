// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <functional>

#include "platform/escape_poll.h"

namespace velkora {

/// \brief Turns the Escape key into the state the long pictures poll (down while held, and pressed since
/// the last poll for a quick tap) and, while a picture runs, lets no other user input through to any window
/// (no command, no click, no key). Installed on the application.
class PictureInputGuard final : public QObject {
    Q_OBJECT
  public:
    /// \brief `running` tells whether a picture runs now; `escape` is the state the picture polls.
    PictureInputGuard(std::function<bool()> running, KeyStateEscapePoll& escape, QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<bool()> running_;
    KeyStateEscapePoll& escape_;
};

} // namespace velkora
