// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include "model/flow_model.h"
#include "platform/messages.h"

class QLineEdit;

namespace velkora {

/// \brief "Plot Parameters": dt (101), dx (102) and dy (103) with "%.5lf". OK stores them and makes them
/// and the core radius positive, then ends with 1; Cancel ends with 0.
class PlotParametersDialog final : public QDialog {
    Q_OBJECT
  public:
    PlotParametersDialog(QWidget* owner, FlowModel& model, Messages& messages);

  private:
    void accept() override;

    FlowModel& model_;
    Messages& messages_;
    QLineEdit* fields_[3] = {};
};

/// \brief Runs the Plot Parameters dialog modally; returns what it ended with.
int RunPlotParametersDialog(QWidget* owner, FlowModel& model, Messages& messages);

} // namespace velkora
