// SPDX-License-Identifier: MIT
#include "app/main_client.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/bevel_borders.h"
#include "gui/shell_pictures.h"
#include "platform/string_table.h"

namespace velkora {

// Paints the grey client area, with a 52-pixel strip of frames, labels and icons at the top and a
// 20-pixel status line at the bottom, and reports left presses in the strip as a signal. The tool
// state and status line are held by reference and read while painting, so both must outlive the
// widget. A changed status pane triggers its own repaint, but the tool state sends no signal here:
// whoever changes it must call update. Repainting and drawing of the pane texts share
// statusTextArea, which keeps the two in step.
QFont StripWidgetFont() {
    // A 14-pixel character cell holds a 12-pixel em of Arial (or its metric twin).
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

MainClient::MainClient(const ToolState& tools, const StatusLine& status, QWidget* parent)
    : QWidget(parent), tools_(tools), status_(status) {
    // Qt fills the background with the palette's Window colour only with this flag set; paintEvent
    // itself does not fill the ground between the frames.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    // Only the changed pane is repainted. A pane number outside 0 to 2 gives an empty rectangle,
    // for which update does nothing.
    connect(&status_, &StatusLine::paneChanged, this, [this](int pane) { update(statusTextArea(pane)); });
}

QRect MainClient::statusTextArea(int pane) const {
    const int W = width(), H = height();
    switch (pane) {
    case 0:
        // QRect includes both corner points, hence the -1 on each right and bottom edge. With H =
        // 500 the text rows run from 483 to 496, which is 14 pixels.
        return QRect(QPoint(125, H - 17), QPoint(197 - 1, H - 3 - 1));
    case 1:
        // This pane takes up the change in width: at W = 800 it spans 205 to 676, while the right
        // one keeps its size and spans 685 to 796.
        return QRect(QPoint(205, H - 17), QPoint(W - 123 - 1, H - 3 - 1));
    case 2:
        return QRect(QPoint(W - 115, H - 17), QPoint(W - 3 - 1, H - 3 - 1));
    default:
        return {};
    }
}

void MainClient::paintEvent(QPaintEvent*) {
    const int W = width(), H = height();
    QPainter p(this);
    DrawRaisedBorder(p, 0, 0, W, 52);
    DrawSunkenBorder(p, 0, H - 20, 120, H);
    DrawSunkenBorder(p, 122, H - 20, 200, H);
    DrawSunkenBorder(p, 202, H - 20, W - 120, H);
    DrawSunkenBorder(p, W - 118, H - 20, W, H);
    DrawRaisedBorder(p, 200, 4, 284, 50);
    DrawRaisedBorder(p, 286, 4, 448, 50);
    DrawRaisedBorder(p, 450, 4, 638, 50);
    for (int cell = 1; cell <= IconCellCount; ++cell) {
        // Cells are numbered from 1, the arrays from 0.
        const IconCell& c = IconCells[static_cast<std::size_t>(cell - 1)];
        p.drawImage(c.x, IconStripTop,
                    IconCellPicture(cell, tools_.iconPressed[static_cast<std::size_t>(cell - 1)] != 0));
    }
    p.setPen(Qt::black);
    const std::string_view labelText = LoadString(StringId::IntensityLabel);
    const QString label = QString::fromUtf8(labelText.data(), static_cast<qsizetype>(labelText.size()));
    // The label ends where the intensity box begins: narrow the font until it fits.
    QFont labelFont = StripWidgetFont();
    // The stretch falls in steps of 4 while the text is wider than 43 pixels. The last test is at
    // 72, so the font is never narrower than 68 percent, even if the label still does not fit.
    for (int stretch = 100; stretch > 70 && QFontMetrics(labelFont).horizontalAdvance(label) > 43;
         stretch -= 4)
        labelFont.setStretch(stretch - 4);
    p.setFont(labelFont);
    p.drawText(QRect(6, 5, 44, 14), Qt::AlignLeft | Qt::AlignTop, label);
    p.setFont(StripWidgetFont());
    p.drawImage(84, 1, AlphaPicture());
    p.drawImage(138, 1, SpeedPicture());

    // The panes: each text on an opaque grey ground, clipped to its area, so a new text replaces the old.
    const std::string_view notice = LoadString(StringId::ProductNotice);
    for (int pane = 0; pane < 3; ++pane) {
        const QRect area = statusTextArea(pane);
        p.fillRect(area, QColor(200, 200, 200));
        p.save();
        p.setClipRect(area);
        const QString text = pane == 2
                                 ? QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size()))
                                 : status_.text(pane);
        // The width of 10000 leaves the cutting of long texts to the clip rectangle; restore then
        // lifts that clip before the next pane is drawn.
        p.drawText(QRect(area.left() + 2, area.top(), 10000, 14), Qt::AlignLeft | Qt::AlignTop, text);
        p.restore();
    }
}

void MainClient::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < 52) {
        emit stripClicked(p);
    }
}

} // namespace velkora
