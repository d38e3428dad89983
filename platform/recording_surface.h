// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/span_surface.h"

namespace velkora {

/// \brief One call made on a RecordingSurface, with its arguments and the drawing state in force.
struct SurfaceOp {
    enum class Kind {
        SelectPen,
        SelectBrush,
        SelectFont,
        SetRasterOp,
        SetTextAlign,
        SetTextColor,
        SetBackgroundColor,
        SetBackgroundMode,
        MoveTo,
        LineTo,
        Polyline,
        Polygon,
        Rectangle,
        Ellipse,
        SetPixel,
        FillRect,
        FocusRect,
        Text,
        SetClip,
        ClearClip,
    };
    Kind kind = Kind::MoveTo;
    /// MoveTo: the new position; LineTo: the start and the end; Polyline, Polygon: the vertices;
    /// SetPixel and Text: the reference point.
    std::vector<PixelPoint> points;
    PixelRect rect;     ///< Rectangle, Ellipse, FillRect, FocusRect, SetClip
    ColorRef color = 0; ///< SetPixel, FillRect, SetTextColor, SetBackgroundColor
    std::string text;   ///< Text
    // The state after the call (for a select, the object just selected).
    Pen pen;
    Brush brush;
    Font font;
    RasterOp rasterOp = RasterOp::CopyPen;
    TextAlign textAlign;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
};

/// \brief A surface for tests: records every call in order and, when given an image size, also paints
/// the pixels exactly as the painter over a real image does (same spans, same rules), so that a picture's
/// pixels can be checked without a display. Text is recorded but not painted.
class RecordingSurface final : public SpanSurface {
  public:
    /// \brief Records only; the device (HORZRES x VERTRES) is horzRes x vertRes.
    explicit RecordingSurface(int horzRes = 640, int vertRes = 480);
    /// \brief Records and paints into width x height pixels filled with background first.
    RecordingSurface(int horzRes, int vertRes, int width, int height, ColorRef background = 0xFFFFFF);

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

    [[nodiscard]] const std::vector<SurfaceOp>& ops() const { return ops_; }
    [[nodiscard]] std::size_t count(SurfaceOp::Kind kind) const;
    /// \brief The ops of one kind, in order.
    [[nodiscard]] std::vector<SurfaceOp> opsOf(SurfaceOp::Kind kind) const;
    /// \brief Forgets the recorded calls; the pixels and the drawing state stay.
    void clearOps() { ops_.clear(); }

    [[nodiscard]] bool hasPixels() const { return !pixels_.empty(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// \brief The colour of a pixel (0x00BBGGRR); outside the image, the background.
    [[nodiscard]] ColorRef pixel(int x, int y) const;
    [[nodiscard]] const std::vector<ColorRef>& pixels() const { return pixels_; }
    /// \brief How many pixels differ from the background.
    [[nodiscard]] std::size_t paintedCount() const;

  protected:
    void fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) override;

  private:
    SurfaceOp& record(SurfaceOp::Kind kind);

    std::vector<SurfaceOp> ops_;
    int width_ = 0;
    int height_ = 0;
    ColorRef background_ = 0xFFFFFF;
    std::vector<ColorRef> pixels_;
};

} // namespace velkora
