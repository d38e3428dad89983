// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/span_surface.h"

namespace velkora::python {

/// \brief The module's picture: width x height pixels on a white background, painted through the same
/// spans as the programs' surfaces (so the same pixels), kept as 0x00BBGGRR values. The pictures a flow
/// renders write no text; a text call is counted and otherwise left out, since the core has no fonts.
class ImageSurface final : public SpanSurface {
  public:
    /// \brief width x height pixels; horzRes x vertRes is the device size the pictures see.
    ImageSurface(int width, int height, int horzRes, int vertRes);

    void textOut(int x, int y, std::string_view text) override;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    /// \brief The pixels, row by row from the top, each 0x00BBGGRR.
    [[nodiscard]] const std::vector<ColorRef>& pixels() const { return pixels_; }
    /// \brief How many texts were asked for and left out.
    [[nodiscard]] long textsLeftOut() const { return textsLeftOut_; }
    /// \brief The pixels as rows of red, green and blue bytes into out (width x height x 3 bytes).
    void copyRgb(std::uint8_t* out) const;

  protected:
    void fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) override;

  private:
    int width_;
    int height_;
    std::vector<ColorRef> pixels_;
    long textsLeftOut_ = 0;
};

} // namespace velkora::python
