// SPDX-License-Identifier: MIT
#pragma once

#include <QPainter>
#include <QPolygonF>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/span_surface.h"

class QPaintDevice;

namespace velkora {

/// \brief A Surface over QPainter: the plot window's image, a pixmap, a printer page or an image rendered
/// on the command line. Pen and brush drawing goes through the same spans as every other surface, painted
/// as one-row rectangles without antialiasing, so lines leave out their end pixel and shapes cover exactly
/// their documented boxes. The not-xor raster operation needs a raster device (an RGB32 or premultiplied
/// ARGB32 image, or a pixmap backed by one); a printer page only ever draws with copy-pen.
///
/// On an RGB32 or premultiplied ARGB32 image painted through a painter of its own, spans and blocks are
/// written straight into the image's scan lines, pixel for pixel what the painter would write (copy makes
/// the pixel opaque; not-xor and invert change the colour and keep the alpha), without a painter call per
/// colour-map cell. Text and vector paths still go through the painter, which keeps no pixels of its own
/// between calls on an image, so the two kinds of writes mix freely.
class PainterSurface final : public SpanSurface {
  public:
    /// \brief Paints on a device with a painter of its own, begun here and ended by the destructor.
    /// horzRes x vertRes is the device size the pictures see (the screen, the page, or --device).
    PainterSurface(QPaintDevice& device, int horzRes, int vertRes);
    /// \brief Paints through a painter that the caller has begun and keeps; area is its drawable block.
    PainterSurface(QPainter& painter, const PixelRect& area, int horzRes, int vertRes);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    void textOut(int x, int y, std::string_view text) override;
    void lineTo(int x, int y) override;
    void polyline(std::span<const PixelPoint> points) override;
    void polygon(std::span<const PixelPoint> points) override;

    /// \brief On a page, lines, polylines and polygons drawn with a solid pen in copy mode go out as
    /// vector paths through the same pixel centres instead of runs of pixels: sharp at any zoom and a
    /// fraction of the size. The pixels a screen needs exactly (not-xor, the null pen) still go as runs.
    /// Consecutive line-tos of one pen, each from where the last ended, are joined into one path that goes
    /// out when anything else is drawn (or the pen, the clip or the position changes), so a trajectory of
    /// thousands of steps is one path on the page, not thousands of separate lines. On an image, spans are
    /// then painted through the painter too (writesScanLines() becomes false).
    void setVectorLines(bool on);

    /// \brief Sends out the path that joined line-tos are gathering, if any. Every drawing call of the
    /// surface does so first; a caller that paints through the same painter itself calls this before.
    void flushPaths();

    /// \brief Every later drawing call holds `lock` while it changes pixels, so that another thread can
    /// show the device between two calls (the plot window repainting while a picture is drawn); a pixel
    /// run holds it from its beginning to its end instead. Not to be changed during a run.
    void setPixelLock(std::mutex* lock) { pixelLock_ = lock; }

    /// \brief Writes the cells' rows straight into the image's scan lines when it writes scan lines and
    /// the pen is null with copy-pen: each cell row's run of colours once, then copied down its rows.
    [[nodiscard]] bool fillCells(const ColourCells& cells) override;

    /// \brief Fills the polygons' scan lines straight into the image when it writes scan lines and the pen
    /// is null with copy-pen, row by row by the even-odd rule at pixel centres, as polygon() fills them.
    [[nodiscard]] bool fillPolygons(const SolidPolygons& polygons) override;

    void beginPixelRun() override;
    void endPixelRun() override;

    /// \brief False when the painter could not be begun on the device; nothing is drawn then.
    [[nodiscard]] bool isActive() const { return painter_->isActive(); }

    /// \brief True when spans are written straight into the image's scan lines (see the class notes).
    [[nodiscard]] bool writesScanLines() const { return bits_ != nullptr; }

  protected:
    void fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) override;
    void fillBlock(const PixelRect& box, ColorRef color, SpanOp op) override;

  private:
    void useMode(QPainter::CompositionMode mode);
    [[nodiscard]] bool drawsVectors() const;
    void preparePath(bool fill);
    /// The line-to path gathered so far, stroked with the pen and the clip it was gathered under.
    void strokePending();
    /// A polyline, or with `filled` a polygon filled by the even-odd rule, as one vector path.
    void drawVectorPath(std::span<const PixelPoint> points, bool filled);
    void paintBlock(const QRect& box, ColorRef color, SpanOp op);
    void writeBlock(const PixelRect& box, ColorRef color, SpanOp op);
    /// Writes whole cell rows of the first `columns` columns, each row of cells in one pass per scan line.
    void writeCellRows(const ColourCells& cells, std::size_t columns);
    /// Fills one polygon's inside with an opaque pixel word, cut to the drawable block.
    void writePolygon(std::span<const PixelPoint> corners, std::uint32_t word);
    /// The lock a single drawing call must take: none while a run holds it.
    [[nodiscard]] std::mutex* callLock() const { return runHoldsLock_ ? nullptr : pixelLock_; }

    std::unique_ptr<QPainter> owned_;
    QPainter* painter_;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    std::mutex* pixelLock_ = nullptr;
    bool runHoldsLock_ = false; ///< a pixel run holds pixelLock_, so single calls need not take it
    bool vectorLines_ = false;
    // Joined line-tos not yet sent out: pixel centres, with the pen and the drawable box they were drawn in.
    QPolygonF pending_;
    Pen pendingPen_;
    PixelRect pendingBox_;
    // The image's pixels when spans are written directly (the painter's own buffer), else null.
    unsigned char* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    // The cell columns' pixel extents across a scan line, kept between calls.
    std::vector<int> cellLeft_;
    std::vector<int> cellRight_;
};

/// \brief The colour of a ColorRef (0x00BBGGRR) as Qt spells it.
[[nodiscard]] QColor ToQColor(ColorRef c);

} // namespace velkora
