// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "model/flow_model.h"

namespace velkora {

/// \brief "Draw Options": check boxes 101-105 flip the five trajectory families at once (there is no
/// working copy), 106 "All" turns all five on. OK and Cancel both end with 1.
class DrawOptionsDialog final : public QDialog {
    Q_OBJECT
  public:
    DrawOptionsDialog(QWidget* owner, DrawOptions& options);

  private:
    void reject() override { done(1); }
};

/// \brief Runs the Draw Options dialog modally; returns 1.
int RunDrawOptionsDialog(QWidget* owner, DrawOptions& options);

} // namespace velkora
