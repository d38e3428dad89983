#include "platform/qt/vector_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "platform/qt/painter_surface.h"

namespace velkora {

namespace {

QPointF Centre(int x, int y) {
    return {x + 0.5, y + 0.5};
}

} // namespace

VectorSurface::VectorSurface(QPainter& painter, int horzRes, int vertRes)
    : painter_(painter), horzRes_(horzRes), vertRes_(vertRes) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

VectorSurface::~VectorSurface() {
    flushPath();
}

void VectorSurface::flushPath() {
    if (path_.isEmpty()) return;
    if (pen_.style == Pen::Style::Solid) {
        QPen pen(ToQColor(pen_.color), std::max(1, pen_.width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_.strokePath(path_, pen);
    }
    path_ = QPainterPath();
}

void VectorSurface::usePenAndBrush() {
    if (pen_.style == Pen::Style::Solid)
        painter_.setPen(
            QPen(ToQColor(pen_.color), std::max(1, pen_.width), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    else
        painter_.setPen(Qt::NoPen);
    if (brush_.style == Brush::Style::Solid)
        painter_.setBrush(ToQColor(brush_.color));
    else
        painter_.setBrush(Qt::NoBrush);
}

Pen VectorSurface::selectPen(const Pen& pen) {
    if (!(pen == pen_)) flushPath();
    return std::exchange(pen_, pen);
}
Brush VectorSurface::selectBrush(const Brush& brush) {
    return std::exchange(brush_, brush);
}
Font VectorSurface::selectFont(const Font& font) {
    return std::exchange(font_, font);
}
RasterOp VectorSurface::setRasterOp(RasterOp op) {
    return std::exchange(rasterOp_, op);
}
TextAlign VectorSurface::setTextAlign(TextAlign align) {
    return std::exchange(align_, align);
}
ColorRef VectorSurface::setTextColor(ColorRef color) {
    return std::exchange(textColor_, color);
}
ColorRef VectorSurface::setBackgroundColor(ColorRef color) {
    return std::exchange(backgroundColor_, color);
}
BackgroundMode VectorSurface::setBackgroundMode(BackgroundMode mode) {
    return std::exchange(backgroundMode_, mode);
}

void VectorSurface::moveTo(int x, int y) {
    position_ = {x, y};
}

void VectorSurface::lineTo(int x, int y) {
    // Segments gather into one path, so a traced line is one element of the file, not thousands.
    if (path_.isEmpty() || path_.currentPosition() != Centre(position_.x, position_.y))
        path_.moveTo(Centre(position_.x, position_.y));
    path_.lineTo(Centre(x, y));
    position_ = {x, y};
}

void VectorSurface::polyline(std::span<const PixelPoint> points) {
    if (points.empty()) return;
    moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].x, points[i].y);
}

void VectorSurface::polygon(std::span<const PixelPoint> points) {
    flushPath();
    if (points.empty()) return;
    QPolygonF shape;
    for (const PixelPoint& p : points)
        shape << Centre(p.x, p.y);
    usePenAndBrush();
    painter_.drawPolygon(shape);
}

void VectorSurface::rectangle(const PixelRect& box) {
    flushPath();
    if (pen_.style == Pen::Style::Null) {
        // The null pen fills one column and one row less.
        if (brush_.style == Brush::Style::Solid)
            painter_.fillRect(QRectF(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1),
                              ToQColor(brush_.color));
        return;
    }
    usePenAndBrush();
    painter_.drawRect(QRectF(Centre(box.left, box.top), Centre(box.right - 1, box.bottom - 1)));
}

void VectorSurface::ellipse(const PixelRect& box) {
    flushPath();
    usePenAndBrush();
    painter_.drawEllipse(QRectF(Centre(box.left, box.top), Centre(box.right - 1, box.bottom - 1)));
}

void VectorSurface::setPixel(int x, int y, ColorRef color) {
    flushPath();
    painter_.fillRect(QRectF(x, y, 1, 1), ToQColor(color));
}

void VectorSurface::fillRect(const PixelRect& box, ColorRef color) {
    flushPath();
    painter_.fillRect(QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top), ToQColor(color));
}

void VectorSurface::drawFocusRect(const PixelRect&) {}

void VectorSurface::textOut(int x, int y, std::string_view text) {
    flushPath();
    if (text.empty()) return;
    QFont qf(QString::fromStdString(font_.face));
    qf.setPixelSize(std::max(1, font_.pixelHeight));
    qf.setWeight(static_cast<QFont::Weight>(std::clamp(font_.weight, 1, 1000)));
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(qf);
    const int w = metrics.horizontalAdvance(s);
    int left = 0;
    if (align_.h == TextHAlign::Center) left = -w / 2;
    if (align_.h == TextHAlign::Right) left = -w;
    int baseline = 0;
    if (align_.v == TextVAlign::Top) baseline = metrics.ascent();
    if (align_.v == TextVAlign::Bottom) baseline = -metrics.descent();
    painter_.save();
    painter_.translate(x, y);
    if (font_.escapement != 0) painter_.rotate(-font_.escapement / 10.0);
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(QRect(left, baseline - metrics.ascent(), w, metrics.height()),
                          ToQColor(backgroundColor_));
    painter_.setFont(qf);
    painter_.setPen(ToQColor(textColor_));
    painter_.drawText(QPoint(left, baseline), s);
    painter_.restore();
}

void VectorSurface::setClipRect(const PixelRect& box) {
    flushPath();
    painter_.setClipRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top));
}

void VectorSurface::clearClip() {
    flushPath();
    painter_.setClipping(false);
}

} // namespace velkora
