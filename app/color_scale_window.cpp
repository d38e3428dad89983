// SPDX-License-Identifier: MIT
#include "app/color_scale_window.h"

#include <QPainter>

#include "gui/shell_pictures.h"
#include "palette/colour_scale.h"
#include "platform/qt/painter_surface.h"

namespace velkora {

// The palette is held by reference: it must outlive the window, and a change to its colours shows
// at the next repaint.
ColorScaleWindow::ColorScaleWindow(const ColorPalette& palette, QWidget* parent)
    : QWidget(parent), palette_(palette) {
    // paintEvent covers the whole widget, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(ShellCursor(ShellCursorId::PickColour));
}

void ColorScaleWindow::setScaleRange(double low, double high) {
    range_ = {low, high};
    update();
}

void ColorScaleWindow::paintEvent(QPaintEvent*) {
    // At least 1 x 1, because a QImage of zero size is null and cannot be painted on.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    {
        // The inner scope ends the surface's life before the image is copied to the widget.
        PainterSurface surface(image, image.width(), image.height());
        PaintColourScale(surface, width(), height(), palette_, range_);
    }
    QPainter p(this);
    p.drawImage(0, 0, image);
}

} // namespace velkora
