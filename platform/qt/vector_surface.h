#pragma once

#include <QPainter>
#include <QPainterPath>

#include "platform/surface.h"

namespace velkora {

/// \brief A surface that hands shapes to a painter as shapes rather than as pixel spans, for vector devices
/// (an SVG file): consecutive line segments of one pen become one path, rectangles and ellipses stay
/// rectangles and ellipses. Coordinates are pixel centres, so a picture lies where the raster surfaces
/// put it. There is no pixel below to combine with: the not-xor raster operation draws as copy-pen and
/// the focus rectangle (an interactive inversion) draws nothing.
class VectorSurface final : public Surface {
  public:
    /// \brief Draws through a painter the caller has begun and keeps; horzRes x vertRes is the device size
    /// the pictures see.
    VectorSurface(QPainter& painter, int horzRes, int vertRes);
    ~VectorSurface() override;
    VectorSurface(const VectorSurface&) = delete;
    VectorSurface& operator=(const VectorSurface&) = delete;

    [[nodiscard]] int horzRes() const override { return horzRes_; }
    [[nodiscard]] int vertRes() const override { return vertRes_; }

    Pen selectPen(const Pen& pen) override;
    Brush selectBrush(const Brush& brush) override;
    Font selectFont(const Font& font) override;
    RasterOp setRasterOp(RasterOp op) override;
    TextAlign setTextAlign(TextAlign align) override;
    ColorRef setTextColor(ColorRef color) override;
    ColorRef setBackgroundColor(ColorRef color) override;
    BackgroundMode setBackgroundMode(BackgroundMode mode) override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polyline(std::span<const PixelPoint> points) override;
    void polygon(std::span<const PixelPoint> points) override;
    void rectangle(const PixelRect& box) override;
    void ellipse(const PixelRect& box) override;
    void setPixel(int x, int y, ColorRef color) override;
    void fillRect(const PixelRect& box, ColorRef color) override;
    void drawFocusRect(const PixelRect& box) override;
    void textOut(int x, int y, std::string_view text) override;
    void setClipRect(const PixelRect& box) override;
    void clearClip() override;

  private:
    void flushPath();
    void usePenAndBrush();
    QPainter& painter_;
    int horzRes_;
    int vertRes_;
    Pen pen_;
    Brush brush_;
    Font font_;
    RasterOp rasterOp_ = RasterOp::CopyPen;
    TextAlign align_;
    ColorRef textColor_ = 0x000000;
    ColorRef backgroundColor_ = 0xFFFFFF;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    PixelPoint position_;
    QPainterPath path_; ///< line segments not yet handed to the painter, all in the current pen
};

} // namespace velkora
