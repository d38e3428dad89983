// SPDX-License-Identifier: MIT
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/messages.h"

namespace velkora {

/// \brief Message boxes shown with QMessageBox, owned by the main window, the focus window or nobody.
class MessageBoxMessages final : public Messages {
  public:
    explicit MessageBoxMessages(QWidget* mainWindow = nullptr) : mainWindow_(mainWindow) {}
    void setMainWindow(QWidget* w) { mainWindow_ = w; }
    MessageResult Show(MessageOwner owner, std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons) override;

  private:
    QPointer<QWidget> mainWindow_;
};

} // namespace velkora
