// SPDX-License-Identifier: MIT
#include "platform/qt/painter_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velkora {

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

namespace {

PixelRect DeviceArea(const QPaintDevice& device) {
    return {0, 0, device.width(), device.height()};
}

void PreparePainter(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace

PainterSurface::PainterSurface(QPaintDevice& device, int horzRes, int vertRes)
    : SpanSurface(horzRes, vertRes, DeviceArea(device)), owned_(std::make_unique<QPainter>(&device)),
      painter_(owned_.get()) {
    PreparePainter(*painter_);
    if (device.devType() != QInternal::Image || !painter_->isActive()) return;
    auto& image = static_cast<QImage&>(device);
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) return;
    // A scaled image (a device pixel ratio) maps a span onto other pixels than its own: leave it to the
    // painter.
    if (!painter_->deviceTransform().isIdentity()) return;
    // Beginning the painter detached the image, so bits() is the very buffer the painter paints into.
    bits_ = image.bits();
    bytesPerLine_ = image.bytesPerLine();
}

PainterSurface::PainterSurface(QPainter& painter, const PixelRect& area, int horzRes, int vertRes)
    : SpanSurface(horzRes, vertRes, area), painter_(&painter) {
    PreparePainter(*painter_);
}

PainterSurface::~PainterSurface() {
    flushPaths();
    endPixelRun();
    if (owned_) {
        owned_->end();
    } else {
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void PainterSurface::beginPixelRun() {
    if (pixelLock_ == nullptr || runHoldsLock_) return;
    pixelLock_->lock();
    runHoldsLock_ = true;
}

void PainterSurface::endPixelRun() {
    if (!runHoldsLock_) return;
    runHoldsLock_ = false;
    pixelLock_->unlock();
}

void PainterSurface::useMode(QPainter::CompositionMode mode) {
    if (mode == mode_) return;
    painter_->setCompositionMode(mode);
    mode_ = mode;
}

void PainterSurface::fillSpan(int y, int x0, int x1, ColorRef color, SpanOp op) {
    if (bits_ != nullptr) {
        writeBlock({x0, y, x1, y + 1}, color, op);
        return;
    }
    paintBlock(QRect(x0, y, x1 - x0, 1), color, op);
}

void PainterSurface::fillBlock(const PixelRect& box, ColorRef color, SpanOp op) {
    if (bits_ != nullptr) {
        writeBlock(box, color, op);
        return;
    }
    paintBlock(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), color, op);
}

namespace {

/// Holds the pixel lock, when there is one, for one drawing call.
class PixelGuard {
  public:
    explicit PixelGuard(std::mutex* m) : m_(m) {
        if (m_) m_->lock();
    }
    ~PixelGuard() {
        if (m_) m_->unlock();
    }
    PixelGuard(const PixelGuard&) = delete;
    PixelGuard& operator=(const PixelGuard&) = delete;

  private:
    std::mutex* m_;
};

} // namespace

void PainterSurface::paintBlock(const QRect& box, ColorRef color, SpanOp op) {
    if (!painter_->isActive()) return;
    flushPaths();
    const PixelGuard guard(callLock());
    switch (op) {
    case SpanOp::Copy:
        useMode(QPainter::CompositionMode_SourceOver);
        break;
    case SpanOp::NotXor:
        useMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    case SpanOp::Invert:
        useMode(QPainter::RasterOp_NotDestination);
        color = 0;
        break;
    }
    painter_->fillRect(box, ToQColor(color));
}

void PainterSurface::writeBlock(const PixelRect& box, ColorRef color, SpanOp op) {
    // The pixel words 0xAARRGGBB as the painter leaves them: copy writes the colour opaque; the raster
    // operations work on the colour bits alone and keep the alpha (NOT (c XOR p) is p XOR NOT c).
    const std::uint32_t rgb = (static_cast<std::uint32_t>(RedOf(color)) << 16) |
                              (static_cast<std::uint32_t>(GreenOf(color)) << 8) |
                              static_cast<std::uint32_t>(BlueOf(color));
    const std::size_t width = static_cast<std::size_t>(box.right - box.left);
    const PixelGuard guard(callLock());
    if (op == SpanOp::Copy) {
        const std::uint32_t word = 0xFF000000u | rgb;
        unsigned char* row = bits_ + box.top * bytesPerLine_ + std::size_t{4} * box.left;
        if (width <= 8) {
            // A colour-map cell: a few words per row, stored one by one without a vector loop's set-up.
            for (int y = box.top; y < box.bottom; ++y, row += bytesPerLine_) {
                std::uint32_t* p = reinterpret_cast<std::uint32_t*>(row);
                switch (width) {
                case 8:
                    p[7] = word;
                    [[fallthrough]];
                case 7:
                    p[6] = word;
                    [[fallthrough]];
                case 6:
                    p[5] = word;
                    [[fallthrough]];
                case 5:
                    p[4] = word;
                    [[fallthrough]];
                case 4:
                    p[3] = word;
                    [[fallthrough]];
                case 3:
                    p[2] = word;
                    [[fallthrough]];
                case 2:
                    p[1] = word;
                    [[fallthrough]];
                default:
                    p[0] = word;
                }
            }
            return;
        }
        for (int y = box.top; y < box.bottom; ++y, row += bytesPerLine_)
            std::fill_n(reinterpret_cast<std::uint32_t*>(row), width, word);
        return;
    }
    const std::uint32_t flip = op == SpanOp::Invert ? 0x00FFFFFFu : (~rgb & 0x00FFFFFFu);
    for (int y = box.top; y < box.bottom; ++y) {
        std::uint32_t* p = reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_) + box.left;
        for (std::size_t i = 0; i < width; ++i)
            p[i] ^= flip;
    }
}

namespace {

/// The pixel word a copy leaves for a colour: opaque, 0xAARRGGBB.
std::uint32_t OpaqueWord(ColorRef c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}

/// Stores word in p[0] .. p[n-1]. A cell's or a band step's run is a few to a dozen pixels: such a run is
/// two overlapping stores of a whole vector of words, without the set-up and tail of a general fill.
[[gnu::always_inline]] inline void FillWords(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t word) {
    using Eight = std::uint32_t __attribute__((vector_size(32)));
    using Four = std::uint32_t __attribute__((vector_size(16)));
    if (n > 16) {
        std::fill(p, p + n, word);
    } else if (n >= 8) {
        const Eight v = {word, word, word, word, word, word, word, word};
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 8, &v, sizeof v);
    } else if (n >= 4) {
        const Four v = {word, word, word, word};
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 4, &v, sizeof v);
    } else if (n >= 2) {
        const std::uint64_t v = (std::uint64_t{word} << 32) | word;
        std::memcpy(p, &v, sizeof v);
        std::memcpy(p + n - 2, &v, sizeof v);
    } else if (n == 1) {
        p[0] = word;
    }
}

} // namespace

bool PainterSurface::fillCells(const ColourCells& cells) {
    if (bits_ == nullptr || pen().style != Pen::Style::Null || rasterOp() != RasterOp::CopyPen) return false;
    const std::size_t columns = cells.columnX.size();
    const std::size_t rows = cells.rowY.size();
    if (columns == 0 || rows == 0) return true;
    if (cells.lastColumnRows >= rows) {
        writeCellRows(cells, columns);
        return true;
    }
    // An unfinished last column is painted after all the others, cell by cell, as drawing in order would:
    // where it overlaps them its cells win, and a cell row of it that is missing leaves theirs.
    writeCellRows(cells, columns - 1);
    const int x = cells.columnX[columns - 1];
    for (std::size_t r = 0; r < cells.lastColumnRows; ++r) {
        const int y = cells.rowY[r];
        // With the null pen a rectangle's brush leaves out its last column and row.
        const PixelRect box = {x - cells.halfWidth, y - cells.halfHeight, x + cells.halfWidth - 1,
                               y + cells.halfHeight - 1};
        const PixelRect& clip = drawableBox();
        const PixelRect cut = {std::max(box.left, clip.left), std::max(box.top, clip.top),
                               std::min(box.right, clip.right), std::min(box.bottom, clip.bottom)};
        if (cut.left < cut.right && cut.top < cut.bottom)
            writeBlock(cut, cells.colours[(columns - 1) * rows + r], SpanOp::Copy);
    }
    return true;
}

void PainterSurface::writeCellRows(const ColourCells& cells, std::size_t columns) {
    if (columns == 0) return;
    const std::size_t rows = cells.rowY.size();
    const PixelRect& clip = drawableBox();
    // Each column's pixels across a scan line, cut to the drawable block; with the null pen a rectangle's
    // brush leaves out its last column and row.
    cellLeft_.resize(columns);
    cellRight_.resize(columns);
    // The columns that reach the drawable block follow one another from left to right without a gap: a
    // scan line's cells are then one run.
    bool oneRun = true;
    int runLeft = clip.right;
    int runRight = clip.left;
    int previousLeft = clip.left;
    for (std::size_t c = 0; c < columns; ++c) {
        const int x = cells.columnX[c];
        cellLeft_[c] = std::max(x - cells.halfWidth, clip.left);
        cellRight_[c] = std::min(x + cells.halfWidth - 1, clip.right);
        if (cellLeft_[c] >= cellRight_[c]) continue; // off the block: writes nothing on any line
        if (runLeft < runRight && (cellLeft_[c] > runRight || cellLeft_[c] < previousLeft)) oneRun = false;
        previousLeft = cellLeft_[c];
        runLeft = std::min(runLeft, cellLeft_[c]);
        runRight = std::max(runRight, cellRight_[c]);
    }
    if (runLeft >= runRight) return;
    const PixelGuard guard(callLock());
    for (std::size_t r = 0; r < rows; ++r) {
        const int y = cells.rowY[r];
        const int top = std::max(y - cells.halfHeight, clip.top);
        const int bottom = std::min(y + cells.halfHeight - 1, clip.bottom);
        if (top >= bottom) continue;
        // The cell row's first scan line, cell by cell in drawing order (a later column wins where two
        // overlap)...
        auto writeLine = [&](int line) {
            auto* p = reinterpret_cast<std::uint32_t*>(bits_ + line * bytesPerLine_);
            for (std::size_t c = 0; c < columns; ++c) {
                if (cellLeft_[c] >= cellRight_[c]) continue;
                FillWords(p + cellLeft_[c], cellRight_[c] - cellLeft_[c],
                          OpaqueWord(cells.colours[c * rows + r]));
            }
        };
        writeLine(top);
        // ... then its other scan lines: a copy of the first when the cells cover one run, else written
        // again (what lies in a gap between two columns is not the cells' to change).
        const unsigned char* first = bits_ + top * bytesPerLine_ + std::size_t{4} * runLeft;
        for (int line = top + 1; line < bottom; ++line) {
            if (oneRun) {
                std::memcpy(bits_ + line * bytesPerLine_ + std::size_t{4} * runLeft, first,
                            std::size_t{4} * static_cast<std::size_t>(runRight - runLeft));
            } else {
                writeLine(line);
            }
        }
    }
}

bool PainterSurface::fillPolygons(const SolidPolygons& polygons) {
    if (bits_ == nullptr || pen().style != Pen::Style::Null || rasterOp() != RasterOp::CopyPen) return false;
    const std::size_t each = polygons.cornersEach;
    // Fewer than three corners enclose nothing, and the null pen draws no outline.
    if (each < 3) return true;
    flushPaths();
    const std::uint32_t word = OpaqueWord(polygons.colour);
    const PixelGuard guard(callLock());
    for (std::size_t first = 0; first + each <= polygons.corners.size(); first += each)
        writePolygon(polygons.corners.subspan(first, each), word);
    return true;
}

void PainterSurface::writePolygon(std::span<const PixelPoint> corners, std::uint32_t word) {
    const PixelRect& clip = drawableBox();
    scanPolygon(corners, [&](int y, int x0, int x1) {
        x0 = std::max(x0, clip.left);
        x1 = std::min(x1, clip.right);
        FillWords(reinterpret_cast<std::uint32_t*>(bits_ + y * bytesPerLine_) + x0, x1 - x0, word);
    });
}

bool PainterSurface::drawsVectors() const {
    return vectorLines_ && painter_->isActive() && pen().style == Pen::Style::Solid &&
           rasterOp() == RasterOp::CopyPen;
}

void PainterSurface::preparePath(bool fill) {
    const PixelRect& c = drawableBox();
    painter_->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
    // A pen w pixels wide stamps a w x w square on each pixel of the line: square caps and mitred joins.
    QPen qpen(ToQColor(pen().color), std::max(1, pen().width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter_->setPen(qpen);
    if (fill && brush().style == Brush::Style::Solid)
        painter_->setBrush(ToQColor(brush().color));
    else
        painter_->setBrush(Qt::NoBrush);
}

namespace {

/// The centre of a pixel: a vector path through the centres covers the pixels a run would.
QPointF Centre(PixelPoint p) {
    return {p.x + 0.5, p.y + 0.5};
}

} // namespace

namespace {

/// A path of joined line-tos goes out once it holds this many points: long enough that a trajectory is a
/// few paths, short enough that none of them holds a page's worth of memory in the painter.
constexpr qsizetype MaxJoinedPoints = 4096;

bool SamePen(const Pen& a, const Pen& b) {
    return a.style == b.style && a.color == b.color && a.width == b.width;
}

bool SameBox(const PixelRect& a, const PixelRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

void PainterSurface::setVectorLines(bool on) {
    flushPaths();
    vectorLines_ = on;
    // Spans then go through the painter as well, so that they and the joined paths reach the device in the
    // order they were drawn.
    if (on) bits_ = nullptr;
}

void PainterSurface::lineTo(int x, int y) {
    if (!drawsVectors()) {
        SpanSurface::lineTo(x, y);
        return;
    }
    const PixelPoint from = currentPosition();
    SpanSurface::moveTo(x, y);
    // A step that stays on its pixel inks nothing (a line leaves out its end pixel): at a page's resolution
    // most steps of a fine trajectory do, and they need not reach the page at all.
    if (from.x == x && from.y == y) return;
    const QPointF start = Centre(from);
    const bool continues = !pending_.isEmpty() && pending_.constLast() == start &&
                           SamePen(pendingPen_, pen()) && SameBox(pendingBox_, drawableBox()) &&
                           pending_.size() < MaxJoinedPoints;
    if (!continues) {
        flushPaths();
        pending_.append(start);
        pendingPen_ = pen();
        pendingBox_ = drawableBox();
    } else if (pending_.size() >= 2) {
        // A step that goes on in the very direction of the one before lengthens it: the same line, one
        // point fewer (a trajectory at a page's resolution is mostly such runs of equal steps).
        const QPointF a = pending_.at(pending_.size() - 2);
        const QPointF d1 = start - a;
        const QPointF d2 = Centre({x, y}) - start;
        if (d1.x() * d2.y() == d1.y() * d2.x() && d1.x() * d2.x() + d1.y() * d2.y() > 0) {
            pending_.last() = Centre({x, y});
            return;
        }
    }
    pending_.append(Centre({x, y}));
}

void PainterSurface::flushPaths() {
    if (pending_.isEmpty()) return;
    strokePending();
    pending_.clear();
}

void PainterSurface::strokePending() {
    if (pending_.size() < 2 || !painter_->isActive()) return;
    const PixelGuard guard(callLock());
    // The mode is set outside the saved state, so that what this surface believes stays true.
    useMode(QPainter::CompositionMode_SourceOver);
    painter_->save();
    const PixelRect& c = pendingBox_;
    painter_->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
    // A pen w pixels wide stamps a w x w square on each pixel of the line: square caps and mitred joins.
    painter_->setPen(QPen(ToQColor(pendingPen_.color), std::max(1, pendingPen_.width), Qt::SolidLine,
                          Qt::SquareCap, Qt::MiterJoin));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawPolyline(pending_);
    painter_->restore();
}

void PainterSurface::polyline(std::span<const PixelPoint> points) {
    flushPaths();
    if (!drawsVectors() || points.size() < 2) {
        SpanSurface::polyline(points);
        return;
    }
    drawVectorPath(points, false);
}

void PainterSurface::polygon(std::span<const PixelPoint> points) {
    flushPaths();
    if (!drawsVectors() || points.size() < 3) {
        SpanSurface::polygon(points);
        return;
    }
    drawVectorPath(points, true);
}

void PainterSurface::drawVectorPath(std::span<const PixelPoint> points, bool filled) {
    QPolygonF path;
    path.reserve(static_cast<qsizetype>(points.size()));
    for (const PixelPoint& p : points)
        path << Centre(p);
    const PixelGuard guard(callLock());
    // The mode is set outside the saved state, so that what this surface believes stays true.
    useMode(QPainter::CompositionMode_SourceOver);
    painter_->save();
    preparePath(filled);
    if (filled)
        painter_->drawPolygon(path, Qt::OddEvenFill);
    else
        painter_->drawPolyline(path);
    painter_->restore();
}

void PainterSurface::textOut(int x, int y, std::string_view text) {
    flushPaths();
    if (!painter_->isActive() || text.empty()) return;
    const Font& f = font();
    QFont qf(QString::fromStdString(f.face));
    qf.setPixelSize(std::max(1, f.pixelHeight));
    qf.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 1, 1000)));
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(qf);
    const int w = metrics.horizontalAdvance(s);
    const int ascent = metrics.ascent();
    const int descent = metrics.descent();

    int left = 0;
    if (textAlign().h == TextHAlign::Center) left = -w / 2;
    if (textAlign().h == TextHAlign::Right) left = -w;
    int baseline = 0;
    if (textAlign().v == TextVAlign::Top) baseline = ascent;
    if (textAlign().v == TextVAlign::Bottom) baseline = -descent;

    const PixelGuard guard(callLock());
    painter_->save();
    useMode(QPainter::CompositionMode_SourceOver);
    if (clipped()) {
        const PixelRect& c = drawableBox();
        painter_->setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
    }
    // The escapement turns the baseline counter-clockwise about the reference point.
    painter_->translate(x, y);
    if (f.escapement != 0) painter_->rotate(-f.escapement / 10.0);
    if (backgroundMode() == BackgroundMode::Opaque)
        painter_->fillRect(QRect(left, baseline - ascent, w, ascent + descent), ToQColor(backgroundColor()));
    painter_->setFont(qf);
    painter_->setPen(ToQColor(textColor()));
    painter_->drawText(QPoint(left, baseline), s);
    painter_->restore();
    mode_ = painter_->compositionMode();
}

} // namespace velkora
