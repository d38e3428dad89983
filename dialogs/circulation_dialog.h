// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/messages.h"

class QLineEdit;

namespace velkora {

/// \brief "Circulation": the number of points of the circulation contour (101, "%ld"), read as a 32-bit
/// integer. OK stores it and ends with 1; Cancel ends with 1 and changes nothing.
class CirculationDialog final : public QDialog {
    Q_OBJECT
  public:
    CirculationDialog(QWidget* owner, std::int32_t& pointCount, Messages& messages);

  private:
    void accept() override;
    void reject() override { done(1); }

    std::int32_t& pointCount_;
    Messages& messages_;
    QLineEdit* field_ = nullptr;
};

/// \brief Runs the Circulation dialog modally; returns 1.
int RunCirculationDialog(QWidget* owner, std::int32_t& pointCount, Messages& messages);

} // namespace velkora
