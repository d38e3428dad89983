// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <functional>

#include "model/flow_model.h"

namespace velkora {

/// \brief The colour-choice operation: comes in with the colour to start from in `chosen` and leaves the
/// colour picked there (unchanged when the user cancels).
using SwatchColorPicker = std::function<void(QWidget* owner, ColorRef& chosen)>;

/// \brief A swatch: a button filled with its colour inside a sunken frame.
class ColorSwatch final : public QAbstractButton {
    Q_OBJECT
  public:
    ColorSwatch(ColorRef& colour, QWidget* parent);
    [[nodiscard]] QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ColorRef& colour_;
};

/// \brief "Colors": swatches 201-205 for the flow lines, the around-singularity lines, the particle
/// emission, the speed vectors and the graph. Clicks pick into working colours; OK copies them into the
/// model and ends with 1, Cancel ends with 1 and keeps the model's colours.
class ColorsDialog final : public QDialog {
    Q_OBJECT
  public:
    ColorsDialog(QWidget* owner, DrawColors& colors, SwatchColorPicker chooser);

  private:
    void accept() override;
    void reject() override { done(1); }

    DrawColors& colors_;
    SwatchColorPicker chooser_;
    ColorRef working_[5];
};

/// \brief Runs the Colors dialog modally; returns 1. An empty chooser uses the desktop's colour dialog.
int RunColorsDialog(QWidget* owner, DrawColors& colors, SwatchColorPicker chooser = {});

} // namespace velkora
