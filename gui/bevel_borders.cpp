// SPDX-License-Identifier: MIT
#include "gui/bevel_borders.h"

#include <QPainter>
#include <QPoint>
#include <initializer_list>

namespace velkora {

namespace {

// Move-to / line-to leave out the end pixel: draw each segment without it.
void LineTo(QPainter& p, QPoint& at, QPoint to) {
    // With equal points dx and dy would both be 0, and drawLine would be asked for a point that an
    // empty segment must not have.
    if (at == to) return;
    // The sign of the direction, -1, 0 or 1 on each axis: a line from (0, 0) to (10, 0) is drawn
    // from x 0 to 9.
    const int dx = (to.x() > at.x()) - (to.x() < at.x());
    const int dy = (to.y() > at.y()) - (to.y() < at.y());
    p.drawLine(at, QPoint(to.x() - dx, to.y() - dy));
    at = to;
}

void Polyline(QPainter& p, const QColor& colour, std::initializer_list<QPoint> points) {
    p.setPen(QPen(colour, 1));
    // The list must hold at least one point, as the first is read unchecked.
    QPoint at = *points.begin();
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        LineTo(p, at, *it);
}

} // namespace

void DrawRaisedBorder(QPainter& p, int l, int t, int r, int b) {
    p.save();
    Polyline(p, QColor(127, 127, 127), {{r, t}, {r, b}, {l, b}});
    // Each line leaves out its last point, where the other one starts, so corner (l, b) is white
    // and (r, t) grey.
    Polyline(p, Qt::white, {{l, b}, {l, t}, {r, t}});
    p.restore();
}

void DrawSunkenBorder(QPainter& p, int l, int t, int r, int b) {
    const QColor white(255, 255, 255), dark(127, 127, 127), light(192, 192, 192);
    // The lowest row drawn is b - 1, while the rightmost column is r itself.
    const int B = b - 1;
    p.save();
    Polyline(p, white, {{l, B - 1}, {l, t}, {r, t}});
    Polyline(p, light, {{l + 1, B - 2}, {l + 1, t + 1}, {r - 2, t + 1}});
    Polyline(p, dark, {{l + 2, B - 3}, {l + 2, t + 2}, {r - 2, t + 2}});
    Polyline(p, white, {{l + 3, B - 2}, {r - 2, B - 2}, {r - 2, t + 2}});
    Polyline(p, light, {{l + 2, B - 1}, {r - 1, B - 1}, {r - 1, t + 3}});
    Polyline(p, dark, {{l + 1, B}, {r, B}, {r, t}});
    p.restore();
}

} // namespace velkora
