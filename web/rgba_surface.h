// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/span_surface.h"

namespace velkora::web {

/// \brief One text the pictures asked for, kept for the page to draw with the canvas's own fonts.
struct TextItem {
    int x = 0;
    int y = 0;
    std::string text;
    Font font;
    TextAlign align;
    ColorRef color = 0;
    bool opaque = false;
    ColorRef background = 0xFFFFFF;
    bool clipped = false;
    PixelRect clip;
};

/// \brief A Surface over a block of RGBA bytes in the order a canvas's image data holds them. Pen and
/// brush drawing goes through the same spans as the desktop's image, so the pixels are the same; texts
/// are only recorded.
class RgbaSurface final : public SpanSurface {
  public:
    /// \brief Draws into `pixels` (width x height x 4 bytes, kept by the caller) for a device of
    /// horzRes x vertRes pixels.
    RgbaSurface(std::vector<std::uint8_t>& pixels, int width, int height, int horzRes, int vertRes);

    void textOut(int x, int y, std::string_view text) override;

    /// \brief Paints every pixel opaque white, as a fresh plot window.
    void clearWhite();

    /// \brief Writes colour-map cells straight into the pixels, each as its rectangle with the null pen
    /// and a solid brush would, in drawing order; only with the null pen and copy-pen.
    [[nodiscard]] bool fillCells(const ColourCells& cells) override;

    /// \brief Writes solid polygons (a stream band's steps) straight into the pixels, covering what
    /// polygon() covers with their colour as the brush; only with the null pen and copy-pen.
    [[nodiscard]] bool fillPolygons(const SolidPolygons& polygons) override;

    /// \brief The texts drawn since the surface was made, in order.
    [[nodiscard]] const std::vector<TextItem>& texts() const { return texts_; }

  protected:
    void fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) override;
    void fillBlock(const PixelRect& box, ColorRef color, SpanOp op) override;

  private:
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(pixels_.data()) + y * width_; }

    std::vector<std::uint8_t>& pixels_;
    int width_;
    std::vector<TextItem> texts_;
    std::vector<int> rowTop_; ///< fillCells' rows cut to the clip
    std::vector<int> rowBottom_;
};

} // namespace velkora::web
