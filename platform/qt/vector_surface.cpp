// SPDX-License-Identifier: MIT
#include "platform/qt/vector_surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "platform/qt/painter_surface.h"

namespace velkora {

namespace {

// Draws shapes through a painter as they are called, holding back only line segments: lineTo and
// polyline gather them in one path, and flushPath strokes it. The other calls that paint, and
// those that change the clip, flush first, so shapes reach the painter in call order. A change of
// pen flushes too, because the path takes its colour and width from the pen current at the flush.
QPointF Centre(int x, int y) {
    return {x + 0.5, y + 0.5};
}

} // namespace

VectorSurface::VectorSurface(QPainter& painter, int horzRes, int vertRes)
    : painter_(painter), horzRes_(horzRes), vertRes_(vertRes) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
}

// The last gathered lines go out here, so the painter must still be alive and active when the
// surface is destroyed.
VectorSurface::~VectorSurface() {
    flushPath();
}

void VectorSurface::flushPath() {
    if (path_.isEmpty()) return;
    if (pen().style == Pen::Style::Solid) {
        // Qt takes a width of 0 as a cosmetic pen, one device pixel wide at any scale, so the
        // width is kept at 1 or more.
        const QPen stroke(ToQColor(pen().color), std::max(1, pen().width), Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin);
        painter_.strokePath(path_, stroke);
    }
    // Emptied under a pen that is not solid as well, so its segments are dropped and cannot appear
    // in a later pen's colour.
    path_ = QPainterPath();
}

void VectorSurface::usePenAndBrush() {
    if (pen().style == Pen::Style::Solid)
        painter_.setPen(QPen(ToQColor(pen().color), std::max(1, pen().width), Qt::SolidLine, Qt::SquareCap,
                             Qt::MiterJoin));
    else
        painter_.setPen(Qt::NoPen);
    if (brush().style == Brush::Style::Solid)
        painter_.setBrush(ToQColor(brush().color));
    else
        painter_.setBrush(Qt::NoBrush);
}

Pen VectorSurface::selectPen(const Pen& next) {
    // A new pen ends the path gathered with the old one.
    if (!(next == pen())) flushPath();
    // The base takes the new pen only after the flush, which reads the old one through pen().
    return SurfaceState::selectPen(next);
}

void VectorSurface::moveTo(int x, int y) {
    // No flush is needed: the next lineTo finds the path ending elsewhere and starts a new subpath
    // within it.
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
    if (pen().style == Pen::Style::Null) {
        // The null pen fills one column and one row less.
        if (brush().style == Brush::Style::Solid)
            painter_.fillRect(QRectF(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1),
                              ToQColor(brush().color));
        return;
    }
    usePenAndBrush();
    // Right and bottom are exclusive: a box from 10 to 20 gives an outline from 10.5 to 19.5,
    // which a pen of width 1 widens to exactly 10 to 20.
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
    QFont qf(QString::fromStdString(font().face));
    qf.setPixelSize(std::max(1, font().pixelHeight));
    qf.setWeight(static_cast<QFont::Weight>(std::clamp(font().weight, 1, 1000)));
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(qf);
    const int w = metrics.horizontalAdvance(s);
    // The offsets are relative to the reference point, the origin after the translate below.
    // Centred text 41 pixels wide starts at -20; without a top or bottom alignment the baseline
    // runs through the point itself.
    int left = 0;
    if (textAlign().h == TextHAlign::Center) left = -w / 2;
    if (textAlign().h == TextHAlign::Right) left = -w;
    int baseline = 0;
    if (textAlign().v == TextVAlign::Top) baseline = metrics.ascent();
    if (textAlign().v == TextVAlign::Bottom) baseline = -metrics.descent();
    painter_.save();
    painter_.translate(x, y);
    // Escapement counts tenths of a degree anticlockwise while Qt turns clockwise, so 900 becomes
    // a rotation by -90. The background box is filled after this and turns with the text.
    if (font().escapement != 0) painter_.rotate(-font().escapement / 10.0);
    if (backgroundMode() == BackgroundMode::Opaque)
        painter_.fillRect(QRect(left, baseline - metrics.ascent(), w, metrics.height()),
                          ToQColor(backgroundColor()));
    painter_.setFont(qf);
    painter_.setPen(ToQColor(textColor()));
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
