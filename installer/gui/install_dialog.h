// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "platform/messages.h"

namespace velkora {

/// \brief The dialog "Velkora Install": the source and destination folders, "&Install" (ends with 1)
/// and "E&xit" (ends with 0). Install with a destination that is no full path, or holds a control
/// character, shows why through `messages` (when given) and keeps the dialog open.
class InstallDialog final : public QDialog {
    Q_OBJECT
  public:
    /// \brief Control numbers of the dialog's fields and buttons.
    enum Control { SourceField = 101, DestinationField = 102, InstallButtonId = 1, ExitButtonId = 2 };

    InstallDialog(const QString& source, const QString& destination, QWidget* owner,
                  Messages* messages = nullptr);

    [[nodiscard]] QLineEdit* sourceField() const { return source_; }
    [[nodiscard]] QLineEdit* destinationField() const { return destination_; }
    [[nodiscard]] QPushButton* installButton() const { return install_; }
    [[nodiscard]] QPushButton* exitButton() const { return exit_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLineEdit* source_;
    QLineEdit* destination_;
    QPushButton* install_;
    QPushButton* exit_;
    Messages* messages_;
};

} // namespace velkora
