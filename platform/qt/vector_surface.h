// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>
#include <QPainterPath>

#include "platform/surface_state.h"

namespace velkora {

/// \brief A surface that hands shapes to a painter as shapes rather than as pixel spans, for vector devices
/// (an SVG file): consecutive line segments of one pen become one path, rectangles and ellipses stay
/// rectangles and ellipses. Coordinates are pixel centres, so a picture lies where the raster surfaces
/// put it. There is no pixel below to combine with: the not-xor raster operation draws as copy-pen and
/// the focus rectangle (an interactive inversion) draws nothing.
class VectorSurface final : public SurfaceState {
  public:
    /// \brief Draws through a painter the caller has begun and keeps; horzRes x vertRes is the device size
    /// the pictures see.
    VectorSurface(QPainter& painter, int horzRes, int vertRes);
    ~VectorSurface() override;
    VectorSurface(const VectorSurface&) = delete;
    VectorSurface& operator=(const VectorSurface&) = delete;

    [[nodiscard]] int horzRes() const override { return horzRes_; }
    [[nodiscard]] int vertRes() const override { return vertRes_; }

    Pen selectPen(const Pen& next) override;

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
    PixelPoint position_;
    QPainterPath path_; ///< line segments not yet handed to the painter, all in the current pen
};

} // namespace velkora
