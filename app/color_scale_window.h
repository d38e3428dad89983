// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "palette/color_palette.h"
#include "palette/scale_range.h"

namespace velkora {

/// \brief The narrow window right of the plot that shows the palette in sixteen bands, labelled with the
/// values of the last completed colour map.
class ColorScaleWindow final : public QWidget {
    Q_OBJECT
  public:
    ColorScaleWindow(const ColorPalette& palette, QWidget* parent = nullptr);

    /// \brief The value range of the last completed colour map; the window repaints its bands.
    void setScaleRange(double low, double high);
    [[nodiscard]] const ScaleRange& scaleRange() const { return range_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const ColorPalette& palette_;
    ScaleRange range_;
};

} // namespace velkora
