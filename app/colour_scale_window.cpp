/*
 * Keeps the value range it is given for callers to read back, and paints its whole area a plain
 * grey.
 */
#include "app/colour_scale_window.h"

#include <QPainter>

#include "app/shell_pictures.h"

namespace velkora {

ColourScaleWindow::ColourScaleWindow(QWidget* parent) : QWidget(parent) {
    // The grey fill covers every pixel, so Qt can skip erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(ShellCursor(QStringLiteral("PAL_CRS")));
}

void ColourScaleWindow::setScaleRange(double low, double high) {
    low_ = low;
    high_ = high;
    // Tells a reported range of 0 to 0 from the initial zeros.
    hasRange_ = true;
    update();
}

void ColourScaleWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 192, 192));
}

} // namespace velkora
