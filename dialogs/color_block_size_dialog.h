// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "model/flow_model.h"

class QLineEdit;

namespace velkora {

/// \brief "Color Block Size": width (101) and height (102) of the colour-map cells, shown unsigned and read
/// as at most four characters, cut to 16 bits. OK stores them and ends with 1; Cancel ends with 1 and
/// changes nothing.
class ColorBlockSizeDialog final : public QDialog {
    Q_OBJECT
  public:
    ColorBlockSizeDialog(QWidget* owner, ColorBlockSize& size);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void accept() override;
    void reject() override { done(1); }

    ColorBlockSize& size_;
    QLineEdit* fields_[2] = {};
    QString shown_[2];
};

/// \brief Runs the Color Block Size dialog modally; returns 1.
int RunColorBlockSizeDialog(QWidget* owner, ColorBlockSize& size);

} // namespace velkora
