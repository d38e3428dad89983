// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/color_ref.h"

namespace velkora {

/// \brief A pixel position on a surface (x right, y down).
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

/// \brief A pen: a solid line of a colour and width, or the null pen that draws nothing.
struct Pen {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    ColorRef color = 0x000000;
    int width = 1;
    [[nodiscard]] static Pen Solid(ColorRef c, int w = 1) { return {Style::Solid, c, w}; }
    [[nodiscard]] static Pen Null() { return {Style::Null, 0, 0}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

/// \brief A brush: a solid fill or the hollow brush that fills nothing.
struct Brush {
    enum class Style { Solid, Hollow };
    Style style = Style::Solid;
    ColorRef color = 0xFFFFFF;
    [[nodiscard]] static Brush Solid(ColorRef c) { return {Style::Solid, c}; }
    [[nodiscard]] static Brush Hollow() { return {Style::Hollow, 0}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

/// \brief A font request: face, character height in pixels, weight (400 normal, 700 bold), and the
/// escapement of the baseline in tenths of a degree, counter-clockwise.
struct Font {
    std::string face = "Arial";
    int pixelHeight = 14;
    int weight = 400;
    int escapement = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

/// \brief How a pen's colour combines with the pixels below: copy, or not-xor (drawing twice restores).
enum class RasterOp { CopyPen, NotXorPen };

/// \brief Where the reference point of a text lies on the text's box.
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Baseline, Bottom };
struct TextAlign {
    TextHAlign h = TextHAlign::Left;
    TextVAlign v = TextVAlign::Top;
    friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

enum class BackgroundMode { Opaque, Transparent };

/// \brief A rectangle by its corners; right and bottom are excluded, as everywhere on a surface.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// \brief A block of colour-map cells in drawing order: cell (c, r) is centred on pixel (columnX[c], rowY[r])
/// and stands for rectangle({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight}) drawn with a
/// solid brush of colours[c * rowY.size() + r]. The columns come one after the other, each from its first row
/// to its last; the last column has only lastColumnRows cells.
struct ColourCells {
    std::span<const int> columnX;
    std::span<const int> rowY;
    std::span<const ColorRef> colours;
    std::size_t lastColumnRows = 0;
    int halfWidth = 0;
    int halfHeight = 0;
};

/// \brief Closed outlines of one corner count each, one after the other, all to be filled with one solid
/// colour: the steps of a stream band.
struct SolidPolygons {
    std::span<const PixelPoint> corners; ///< polygon after polygon, cornersEach corners each
    std::size_t cornersEach = 0;
    ColorRef colour = 0;
};

/// \brief The drawing context every picture routine draws on: the plot window's image, a printer page,
/// an image rendered on the command line, or a recording for tests.
///
/// Pixel conventions the pictures rely on:
/// - lineTo draws from the current position up to, but not including, the end point, then moves there;
/// - rectangles and ellipses are given by a bounding box whose right and bottom edges are excluded;
///   their outline uses the current pen and their inside the current brush;
/// - with the null pen a rectangle fills one column and one row less: (l, t)-(r, b) fills l..r-2, t..b-2;
/// - the raster operation applies to pen and brush drawing, not to setPixel or text.
/// select* and set* return the previous value so that a routine can put it back on every way out.
class Surface {
  public:
    virtual ~Surface() = default;

    /// \brief HORZRES: width of the whole device in pixels (screen, page, or the --device size).
    [[nodiscard]] virtual int horzRes() const = 0;
    /// \brief VERTRES: height of the whole device in pixels.
    [[nodiscard]] virtual int vertRes() const = 0;

    virtual Pen selectPen(const Pen& pen) = 0;
    virtual Brush selectBrush(const Brush& brush) = 0;
    virtual Font selectFont(const Font& font) = 0;
    virtual RasterOp setRasterOp(RasterOp op) = 0;
    virtual TextAlign setTextAlign(TextAlign align) = 0;
    virtual ColorRef setTextColor(ColorRef color) = 0;
    virtual ColorRef setBackgroundColor(ColorRef color) = 0;
    virtual BackgroundMode setBackgroundMode(BackgroundMode mode) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual void polyline(std::span<const PixelPoint> points) = 0;
    /// \brief Filled polygon (current brush), outlined with the current pen; closed automatically.
    virtual void polygon(std::span<const PixelPoint> points) = 0;
    virtual void rectangle(const PixelRect& box) = 0;
    virtual void ellipse(const PixelRect& box) = 0;
    virtual void setPixel(int x, int y, ColorRef color) = 0;
    /// \brief Fills a box (right and bottom excluded) with a colour, ignoring pen and raster operation.
    virtual void fillRect(const PixelRect& box, ColorRef color) = 0;
    /// \brief The dotted focus outline, drawn by inversion: drawing it twice erases it.
    virtual void drawFocusRect(const PixelRect& box) = 0;
    /// \brief Text at (x, y) with the current font, alignment, colours and background mode.
    virtual void textOut(int x, int y, std::string_view text) = 0;
    /// \brief Restricts drawing to a box (right and bottom excluded); clearClip lifts it.
    virtual void setClipRect(const PixelRect& box) = 0;
    virtual void clearClip() = 0;

    /// \brief Paints a block of colour-map cells straight into the device's pixels, exactly as drawing each
    /// cell in turn as a rectangle with its solid brush would (the brush selected stays as it is), and
    /// returns true; or returns false having drawn nothing, and the caller draws the rectangles. Only a
    /// surface that writes pixels itself can take the cells, and only with the null pen and copy-pen.
    [[nodiscard]] virtual bool fillCells(const ColourCells& cells) {
        (void)cells;
        return false;
    }

    /// \brief Fills the polygons straight into the device's pixels, exactly as drawing each in turn with
    /// polygon() and a solid brush of their colour would (the brush selected stays as it is), and returns
    /// true; or returns false having drawn nothing, and the caller draws the polygons. Only a surface that
    /// writes pixels itself can take them, and only with the null pen and copy-pen.
    [[nodiscard]] virtual bool fillPolygons(const SolidPolygons& polygons) {
        (void)polygons;
        return false;
    }

    /// \brief Brackets a run of drawing calls that follow one another with nothing in between (no wait,
    /// no Escape poll, no call out of the picture): a surface whose pixels another thread shows may take
    /// its lock once for the run instead of once per call. Runs do not nest. Most surfaces ignore them.
    virtual void beginPixelRun() {}
    /// \brief Ends the run that beginPixelRun began.
    virtual void endPixelRun() {}
};

/// \brief A run of drawing calls for a scope (see Surface::beginPixelRun), ended on every way out.
class ScopedPixelRun {
  public:
    explicit ScopedPixelRun(Surface& s) : surface_(s) { surface_.beginPixelRun(); }
    ~ScopedPixelRun() { surface_.endPixelRun(); }
    ScopedPixelRun(const ScopedPixelRun&) = delete;
    ScopedPixelRun& operator=(const ScopedPixelRun&) = delete;

  private:
    Surface& surface_;
};

/// \brief Selects a pen for a scope and puts the previous one back on every way out.
class ScopedPen {
  public:
    ScopedPen(Surface& s, const Pen& pen) : surface_(s), previous_(s.selectPen(pen)) {}
    ~ScopedPen() { surface_.selectPen(previous_); }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

  private:
    Surface& surface_;
    Pen previous_;
};

/// \brief Selects a brush for a scope and puts the previous one back on every way out.
class ScopedBrush {
  public:
    ScopedBrush(Surface& s, const Brush& brush) : surface_(s), previous_(s.selectBrush(brush)) {}
    ~ScopedBrush() { surface_.selectBrush(previous_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

  private:
    Surface& surface_;
    Brush previous_;
};

/// \brief Sets a raster operation for a scope and restores the previous one on every way out.
class ScopedRasterOp {
  public:
    ScopedRasterOp(Surface& s, RasterOp op) : surface_(s), previous_(s.setRasterOp(op)) {}
    ~ScopedRasterOp() { surface_.setRasterOp(previous_); }
    ScopedRasterOp(const ScopedRasterOp&) = delete;
    ScopedRasterOp& operator=(const ScopedRasterOp&) = delete;

  private:
    Surface& surface_;
    RasterOp previous_;
};

} // namespace velkora
