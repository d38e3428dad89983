// SPDX-License-Identifier: MIT
#include "installer/gui/progress_pictures.h"

#include <QFont>
#include <QPainter>

#include "installer/progress_panel.h"

namespace velkora {

namespace {

// Paints the two pictures of the copying progress in code, so no image files are loaded. Bevel
// supplies the edges of the panel and its track; the thumb draws its own in blues. Both pictures
// are QPixmaps, so the QApplication must exist before either is made.
const QColor Face(192, 192, 192);
const QColor Light(255, 255, 255);
const QColor Shadow(128, 128, 128);

/// A bevel one pixel wide: light on the top and left for a raised face, dark for a sunken one.
void Bevel(QPainter& p, const QRect& r, bool raised) {
    p.setPen(raised ? Light : Shadow);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so this colour takes the two corners the pairs of lines share: bottom left and
    // top right.
    p.setPen(raised ? Shadow : Light);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

QPixmap MakeProgressPanelPicture() {
    QPixmap panel(ProgressPanelWidth, ProgressPanelHeight);
    panel.fill(Face);
    QPainter p(&panel);
    Bevel(p, panel.rect(), true);
    Bevel(p, panel.rect().adjusted(1, 1, -1, -1), true);

    QFont font("Arial");
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 6, ProgressPanelWidth, 24), Qt::AlignCenter, "Copying files, please wait ...");

    // The track the thumb runs along: from x = 17 to the thumb's last place, 350 further on.
    const QRect track(15, 36, ProgressTrackLength + ProgressThumbWidth + 4, ProgressThumbHeight + 4);
    // With the thumb at x = 17, the bevel takes x = 15 and this fill shows at x = 16, a gap of one
    // pixel.
    p.fillRect(track.adjusted(1, 1, -1, -1), QColor(160, 160, 160));
    Bevel(p, track, false);

    font.setPixelSize(11);
    font.setBold(false);
    // The painter holds a copy of the font, so the changes above count only once it is set again.
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(3, 64, 40, 16), Qt::AlignCenter, "0%");
    p.drawText(QRect(ProgressPanelWidth - 60, 64, 50, 16), Qt::AlignRight | Qt::AlignVCenter, "100%");
    return panel;
}

QPixmap MakeProgressThumbPicture() {
    QPixmap thumb(ProgressThumbWidth, ProgressThumbHeight);
    thumb.fill(QColor(0, 0, 160));
    QPainter p(&thumb);
    p.setPen(QColor(96, 128, 255));
    p.drawLine(0, 0, ProgressThumbWidth - 1, 0);
    p.drawLine(0, 0, 0, ProgressThumbHeight - 1);
    p.setPen(QColor(0, 0, 64));
    p.drawLine(0, ProgressThumbHeight - 1, ProgressThumbWidth - 1, ProgressThumbHeight - 1);
    p.drawLine(ProgressThumbWidth - 1, 0, ProgressThumbWidth - 1, ProgressThumbHeight - 1);
    return thumb;
}

} // namespace velkora
