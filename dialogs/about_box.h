// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace velkora {

/// \brief The About box: the product's emblem, name and version, and an Ok button.
class AboutBox final : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* owner);

  private:
    /// Escape ends the box with 1, as its Ok does.
    void reject() override { done(1); }
};

/// \brief Runs the About box modally; returns 1 as its Ok does.
int RunAboutBox(QWidget* owner);

} // namespace velkora
