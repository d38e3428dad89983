// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <vector>

#include "platform/polygon_rows.h"
#include "platform/surface_state.h"

namespace velkora {

/// \brief How a span's colour meets the pixels below it.
enum class SpanOp {
    Copy,   ///< the pixel becomes the colour
    NotXor, ///< the pixel becomes NOT (colour XOR pixel): drawing twice restores it
    Invert, ///< the pixel becomes NOT pixel, whatever the colour (the focus outline)
};

/// \brief A Surface that turns every pen and brush call into horizontal runs of pixels, so that each
/// implementation (the recording for tests, the painter over an image or a printer page) covers exactly
/// the same pixels with exactly the same rules. An implementation supplies only fillSpan and textOut.
///
/// Geometry, beyond the conventions of Surface:
/// - lines are Bresenham lines; a pen w pixels wide stamps a w x w square on every pixel of the line;
/// - a rectangle's outline lies inside its box, w pixels thick; the brush fills what is inside the outline;
/// - an ellipse covers the pixels whose centres lie inside the ellipse inscribed in its box; its outline is
///   the covered pixels that have an uncovered 4-neighbour; with the null pen the brush fills all of it;
/// - a polygon is filled by the even-odd rule at pixel centres, then outlined by its closed polyline;
/// - the focus outline inverts every other pixel of the box's border.
class SpanSurface : public SurfaceState {
  public:
    /// \brief horzRes x vertRes is the device size that the pictures see; area is the block of pixels
    /// that can be drawn at all (an image's size, a page's printable area): spans are cut to it.
    SpanSurface(int horzRes, int vertRes, const PixelRect& area);

    [[nodiscard]] int horzRes() const override { return horzRes_; }
    [[nodiscard]] int vertRes() const override { return vertRes_; }

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    void polyline(std::span<const PixelPoint> points) override;
    void polygon(std::span<const PixelPoint> points) override;
    void rectangle(const PixelRect& box) override;
    void ellipse(const PixelRect& box) override;
    void setPixel(int x, int y, ColorRef color) override;
    void fillRect(const PixelRect& box, ColorRef color) override;
    void drawFocusRect(const PixelRect& box) override;
    void setClipRect(const PixelRect& box) override;
    void clearClip() override;

    [[nodiscard]] PixelPoint currentPosition() const { return current_; }
    /// \brief The block of pixels drawing reaches now: the area, cut by the clip box if one is set.
    [[nodiscard]] const PixelRect& drawableBox() const { return limit_; }
    [[nodiscard]] bool clipped() const { return clipOn_; }

  protected:
    /// \brief Paints pixels x0 .. x1-1 of row y; the run lies inside drawableBox() and is never empty.
    virtual void fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) = 0;
    /// \brief Paints a whole block (inside drawableBox(), never empty) as its rows of spans would; a
    /// device that fills rectangles cheaply paints it in one call. Colour-map cells are such blocks.
    virtual void fillBlock(const PixelRect& box, ColorRef color, SpanOp op);
    /// \brief Calls run(y, x0, x1) for the runs of pixels a polygon's fill covers in the rows drawing
    /// reaches now (PolygonRows), for a device that writes them itself; the runs are not cut to its columns.
    template <typename Run> void scanPolygon(std::span<const PixelPoint> corners, Run run) {
        polygonRows_.scan(corners, limit_.top, limit_.bottom, run);
    }

  private:
    void span(int y, int x0, int x1, ColorRef color, SpanOp op);
    void block(int left, int top, int right, int bottom, ColorRef color, SpanOp op);
    void penPixel(int x, int y);
    void lineSpans(PixelPoint from, PixelPoint to);
    void penBox(int left, int top, int right, int bottom);
    void brushBox(int left, int top, int right, int bottom);
    [[nodiscard]] SpanOp drawOp() const {
        return rasterOp() == RasterOp::NotXorPen ? SpanOp::NotXor : SpanOp::Copy;
    }

    int horzRes_;
    int vertRes_;
    PixelRect area_;
    PixelRect limit_;
    bool clipOn_ = false;
    PixelPoint current_;
    // A line's pixels are gathered into runs along a row before they are painted.
    bool runOpen_ = false;
    int runY_ = 0;
    int runX0_ = 0;
    int runX1_ = 0;
    void flushRun();
    PolygonRows polygonRows_;
};

} // namespace velkora
