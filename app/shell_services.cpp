// SPDX-License-Identifier: MIT
#include "app/shell_services.h"

namespace velkora {

// Forwards to the overload that takes the chooser and the message boxes separately; null members
// of `services` are handed on as they are.
bool AskFileName(ShellServices& services, FileDialogKind kind, QWidget* owner, const QString& title,
                 const QString& description, const QString& pattern, const QString& dir, std::string& path) {
    return AskFileName(services.files, services.messages, MessageOwner::MainWindow, kind, owner, title,
                       description, pattern, dir, path);
}

} // namespace velkora
