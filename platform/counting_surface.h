// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/surface_state.h"

namespace velkora {

/// \brief A surface that keeps nothing but counts: how many primitives were drawn and how many
/// coordinates lay far outside any window. Pixel coordinates come from the view mapping, which saturates
/// at the 16-bit range; a picture may add a symbol's or a barb's size to a saturated pixel, but a value
/// beyond twice that range means a real was converted to an integer without saturation. For pictures that
/// might draw millions of primitives, where a recording would not fit in memory (tests and fuzzing).
class CountingSurface final : public SurfaceState {
  public:
    /// \brief Coordinates beyond this magnitude count as out of range.
    static constexpr int CoordinateLimit = 65536;
    /// \brief Escapements beyond a full turn either way count as out of range.
    static constexpr int EscapementLimit = 3600;

    explicit CountingSurface(int horzRes = 640, int vertRes = 480) : horzRes_(horzRes), vertRes_(vertRes) {}

    [[nodiscard]] int horzRes() const override { return horzRes_; }
    [[nodiscard]] int vertRes() const override { return vertRes_; }
    Font selectFont(const Font& next) override;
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

    /// \brief Primitives drawn: lines, polylines, polygons, rectangles, ellipses, pixels, fills, focus
    /// outlines and texts (moves and selections are not counted).
    [[nodiscard]] std::size_t primitives() const { return primitives_; }
    /// \brief Lines drawn with lineTo.
    [[nodiscard]] std::size_t lines() const { return lines_; }
    /// \brief Coordinates (of any call, moves included) beyond CoordinateLimit, and fonts with an
    /// escapement beyond EscapementLimit.
    [[nodiscard]] std::size_t outOfRange() const { return outOfRange_; }

  private:
    void check(int x, int y);
    void check(const PixelRect& box);

    int horzRes_;
    int vertRes_;
    std::size_t primitives_ = 0;
    std::size_t lines_ = 0;
    std::size_t outOfRange_ = 0;
};

} // namespace velkora
