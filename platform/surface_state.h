// SPDX-License-Identifier: MIT
#pragma once

#include <utility>

#include "platform/surface.h"

namespace velkora {

/// \brief The drawing state every surface keeps in the same way: the selected pen, brush and font, the
/// raster operation, the text alignment and colours, the background mode. Each selection returns what it
/// replaced, so a picture can put it back; a surface that must act on a change overrides the selection
/// and calls this one.
class SurfaceState : public Surface {
  public:
    Pen selectPen(const Pen& pen) override { return std::exchange(pen_, pen); }
    Brush selectBrush(const Brush& brush) override { return std::exchange(brush_, brush); }
    Font selectFont(const Font& font) override { return std::exchange(font_, font); }
    RasterOp setRasterOp(RasterOp op) override { return std::exchange(rasterOp_, op); }
    TextAlign setTextAlign(TextAlign align) override { return std::exchange(textAlign_, align); }
    ColorRef setTextColor(ColorRef color) override { return std::exchange(textColor_, color); }
    ColorRef setBackgroundColor(ColorRef color) override { return std::exchange(backgroundColor_, color); }
    BackgroundMode setBackgroundMode(BackgroundMode mode) override {
        return std::exchange(backgroundMode_, mode);
    }

    [[nodiscard]] const Pen& pen() const { return pen_; }
    [[nodiscard]] const Brush& brush() const { return brush_; }
    [[nodiscard]] const Font& font() const { return font_; }
    [[nodiscard]] RasterOp rasterOp() const { return rasterOp_; }
    [[nodiscard]] TextAlign textAlign() const { return textAlign_; }
    [[nodiscard]] ColorRef textColor() const { return textColor_; }
    [[nodiscard]] ColorRef backgroundColor() const { return backgroundColor_; }
    [[nodiscard]] BackgroundMode backgroundMode() const { return backgroundMode_; }

  private:
    Pen pen_ = Pen::Solid(0x000000, 1);
    Brush brush_ = Brush::Solid(0xFFFFFF);
    Font font_;
    RasterOp rasterOp_ = RasterOp::CopyPen;
    TextAlign textAlign_;
    ColorRef textColor_ = 0x000000;
    ColorRef backgroundColor_ = 0xFFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
};

} // namespace velkora
