// SPDX-License-Identifier: MIT
#include "gui/shell_pictures.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <array>

#include "document/tool_state.h"

// Draws the shell's pictures at run time from SVG resources and painter calls: icon-strip cells,
// command buttons, labels, icons and cursors. RenderSvg gives a transparent image of the size
// asked, which callers use as it is, recolour with Tinted or place on a bevelled ground. Cursors
// start from a name: CursorDesigns gives the hot spot, and ShellCursor draws the shape around that
// point. RenderSvg calls this function before it opens its first file.
static void InitShellResources() {
    // Q_INIT_RESOURCE has to stand outside any namespace, since the function it declares would
    // otherwise be looked for inside velkora.
    Q_INIT_RESOURCE(velkora);
}

namespace velkora {

namespace {

QImage RenderSvg(const QString& path, QSize size) {
    static bool initialised = false;
    if (!initialised) {
        InitShellResources();
        initialised = true;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the antialiased drawing blends
    // into it.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is stretched to the whole rectangle, so a size of other proportions than the
    // file's distorts it.
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

/// Recolours every drawn pixel of a black glyph, keeping its coverage.
QImage Tinted(QImage glyph, const QColor& colour) {
    QPainter p(&glyph);
    // SourceIn scales the fill by the alpha already in each pixel: an empty pixel stays empty, and
    // a half-covered edge becomes half-covered in the new colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(glyph.rect(), colour);
    return glyph;
}

// Light falls from the top left: a raised face is white there and dark opposite, with a second,
// softer line inside; a sunken one swaps the sides. The top and left lines stop one pixel short,
// leaving the corners to the bottom and right lines. Callers pass the image's rectangle less one
// pixel, so at 24 x 24 the edge runs from 0 to 22.
void Bevel(QPainter& p, const QRect& r, bool sunken) {
    const QColor light(255, 255, 255), shadow(128, 128, 128), dark(64, 64, 64);
    p.setPen(sunken ? shadow : light);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(sunken ? light : dark);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    if (!sunken) {
        p.setPen(shadow);
        p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    }
}

// The pressed cell's colour tells its group: tool modes, Flow-Lines choices, kinds.
QColor GroupColour(int cell) {
    // The bounds are inclusive and tested upwards: 7 is still blue, 8 to 13 are red, 14 and above
    // green.
    if (cell <= 7) return QColor(0, 64, 168);
    if (cell <= 13) return QColor(168, 24, 24);
    return QColor(0, 118, 50);
}

// Indexed by button id less 601, so 601 is "open" and 607 "colors". The order is fixed by the ids,
// and the range check in ButtonFace must match the length.
constexpr std::array<const char*, 7> ButtonNames{"open", "save",    "print", "palette",
                                                 "go",   "refresh", "colors"};

} // namespace

// Cells count from 1 while the table counts from 0. A number outside the strip gives a plain grey
// square without edge or glyph.
QImage IconCellPicture(int cell, bool pressed) {
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    if (cell < 1 || cell > IconCellCount) {
        image.fill(QColor(192, 192, 192));
        return image;
    }
    const auto& info = IconCells[static_cast<std::size_t>(cell - 1)];
    image.fill(pressed ? QColor(236, 240, 248) : QColor(212, 212, 212));
    QPainter p(&image);
    Bevel(p, image.rect().adjusted(0, 0, -1, -1), pressed);
    QImage glyph = RenderSvg(
        QStringLiteral(":/velkora/cells/%1.svg").arg(QLatin1String(info.name.data(), info.name.size())),
        QSize(18, 18));
    // Only the file's coverage matters here, as both branches replace its colours.
    if (pressed)
        glyph = Tinted(glyph, GroupColour(cell));
    else
        glyph = Tinted(glyph, QColor(24, 24, 24));
    // A pressed face moves its picture down and right by one pixel, as a pushed key does.
    p.drawImage(pressed ? 4 : 3, pressed ? 4 : 3, glyph);
    return image;
}

// An unknown id gives the bare grey ground. Focused is drawn raised like Normal and then gets its
// dotted frame. Unlike a cell's glyph, the button's picture keeps the colours of its file.
QImage ButtonFace(int buttonId, ButtonFaceState state) {
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(212, 212, 212));
    if (buttonId < 601 || buttonId > 607) return image;
    QPainter p(&image);
    const bool pressed = state == ButtonFaceState::Pressed;
    Bevel(p, image.rect().adjusted(0, 0, -1, -1), pressed);
    const QImage glyph =
        RenderSvg(QStringLiteral(":/velkora/buttons/%1.svg").arg(QLatin1String(ButtonNames[buttonId - 601])),
                  QSize(18, 18));
    p.drawImage(pressed ? 4 : 3, pressed ? 4 : 3, glyph);
    if (state == ButtonFaceState::Focused) {
        QPen dots(QColor(0, 0, 0), 1, Qt::DotLine);
        p.setPen(dots);
        // An outline one pixel wide covers one pixel more than its width: at 24 pixels it runs
        // from 2 to 20, just inside the bevel's inner shadow at 21.
        p.drawRect(2, 2, IconSize - 6, IconSize - 6);
    }
    return image;
}

QImage AlphaPicture() {
    return RenderSvg(QStringLiteral(":/velkora/pictures/alpha.svg"), QSize(18, 18));
}

QImage SpeedPicture() {
    return RenderSvg(QStringLiteral(":/velkora/pictures/speed.svg"), QSize(20, 18));
}

QImage ProductEmblem(int size) {
    return RenderSvg(QStringLiteral(":/velkora/pictures/velkora_icon.svg"), QSize(size, size));
}

QIcon ProductIcon() {
    // The icon the desktop shows in its menu, drawn from the same file at the same sizes.
    QIcon icon;
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(
            RenderSvg(QStringLiteral(":/velkora/pictures/product_icon.svg"), QSize(s, s))));
    return icon;
}

namespace {

// The hot spot is in pixels of the 32 x 32 cursor image, from its top left corner.
struct CursorDesign {
    const char* name;
    QPoint hotSpot;
};

// Looked up by name, so the order is free, but each name CursorResourceName can return needs an
// entry, or its cursor becomes the arrow.
constexpr std::array<CursorDesign, 11> CursorDesigns{{
    {"SOURCE_CRS", {3, 3}},
    {"PUITS_CRS", {3, 3}},
    {"VORTEXN_CRS", {4, 4}},
    {"VORTEXP_CRS", {3, 3}},
    {"DIPOLE_CRS", {5, 4}},
    {"MOVE_CRS", {5, 1}},
    {"CUT_CRS", {11, 3}},
    {"PEMI_CRS", {3, 3}},
    {"PMSQR_CRS", {5, 5}},
    {"CIRC_CRS", {5, 5}},
    {"PAL_CRS", {2, 13}},
}};

/// A small pointer whose tip is the hot spot, black with a white rim so it shows on any picture.
void DrawPointer(QPainter& p, QPoint tip) {
    // The outline reaches 10 pixels right of the tip and 14.5 below it: from (3, 3) to (13, 17.5),
    // which stays left of the badge at column 15.
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip + QPointF(0, 13));
    path.lineTo(tip + QPointF(3.5, 9.5));
    path.lineTo(tip + QPointF(6, 14.5));
    path.lineTo(tip + QPointF(8, 13.5));
    path.lineTo(tip + QPointF(5.5, 8.5));
    path.lineTo(tip + QPointF(10, 8.5));
    path.closeSubpath();
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::black);
    p.drawPath(path);
}

/// A cross whose centre is the hot spot.
void DrawCross(QPainter& p, QPoint c) {
    // The wide white strokes go first, so the thin black ones leave a rim on both sides.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(c.x() - 5, c.y(), c.x() + 5, c.y());
    p.drawLine(c.x(), c.y() - 5, c.x(), c.y() + 5);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(c.x() - 5, c.y(), c.x() + 5, c.y());
    p.drawLine(c.x(), c.y() - 5, c.x(), c.y() + 5);
}

// Marks the lower right of the cursor with the tool's sign. A name without a branch draws nothing.
void DrawBadge(QPainter& p, const QString& name) {
    const QRect badge(15, 15, 15, 15);
    p.setPen(QPen(Qt::white, 1));
    if (name == "SOURCE_CRS") {
        p.fillRect(QRect(17, 17, 12, 12), Qt::white);
        p.fillRect(QRect(18, 18, 10, 10), QColor(255, 0, 0));
        p.fillRect(QRect(21, 21, 4, 4), Qt::white);
    } else if (name == "PUITS_CRS") {
        p.setBrush(QColor(0, 200, 0));
        p.drawEllipse(QRect(17, 17, 11, 11));
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(20, 20, 5, 5));
    } else if (name == "VORTEXN_CRS" || name == "VORTEXP_CRS") {
        QImage glyph =
            Tinted(RenderSvg(":/velkora/cells/circulararrow.svg", QSize(15, 15)), QColor(0, 0, 255));
        // One file serves both vortices: flipping it top to bottom reverses the sense of rotation.
        if (name == "VORTEXN_CRS") glyph = glyph.mirrored(false, true);
        p.drawImage(badge.topLeft(), glyph);
    } else if (name == "DIPOLE_CRS") {
        p.setBrush(QColor(0, 200, 0));
        // Pie angles are sixteenths of a degree, anticlockwise from three o'clock: starting at 90
        // and spanning 180 fills the left half, starting at -90 the right.
        p.drawPie(QRect(17, 16, 11, 14), 90 * 16, 180 * 16);
        p.setBrush(QColor(255, 0, 0));
        p.drawPie(QRect(17, 16, 11, 14), -90 * 16, 180 * 16);
    } else if (name == "MOVE_CRS") {
        p.drawImage(badge.topLeft(), RenderSvg(":/velkora/cells/movebox.svg", QSize(15, 15)));
    } else if (name == "PEMI_CRS") {
        p.drawImage(badge.topLeft(),
                    Tinted(RenderSvg(":/velkora/cells/dottedpath.svg", QSize(15, 15)), QColor(220, 0, 0)));
    } else if (name == "PMSQR_CRS") {
        p.drawImage(badge.topLeft(),
                    Tinted(RenderSvg(":/velkora/cells/square.svg", QSize(15, 15)), QColor(220, 0, 0)));
    } else if (name == "CIRC_CRS") {
        p.drawImage(badge.topLeft(), RenderSvg(":/velkora/cells/gamma.svg", QSize(15, 15)));
    }
}

} // namespace

QPoint CursorHotSpot(const QString& name) {
    for (const CursorDesign& d : CursorDesigns) {
        if (name == QLatin1String(d.name)) return d.hotSpot;
    }
    // ShellCursor takes a negative x for an unknown name, so a design's hot spot must not lie
    // below 0.
    return {-1, -1};
}

QCursor ShellCursor(const QString& name, bool* ok) {
    const QPoint hot = CursorHotSpot(name);
    if (ok) *ok = hot.x() >= 0;
    if (hot.x() < 0) return QCursor(Qt::ArrowCursor);
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == "CUT_CRS") {
        // The scissors' blades meet at the hot spot.
        QImage scissors = RenderSvg(":/velkora/cells/scissors.svg", QSize(24, 24));
        QImage rim = Tinted(scissors, Qt::white);
        // The white copy is drawn at nine offsets, x from -2 to 0 and y from -1 to 1, which leaves
        // a one-pixel rim around the scissors at (-1, 0).
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                p.drawImage(-1 + dx, 0 + dy, rim);
        p.drawImage(-1, 0, scissors);
    } else if (name == "PMSQR_CRS" || name == "CIRC_CRS") {
        DrawCross(p, hot);
        DrawBadge(p, name);
    } else if (name == "PAL_CRS") {
        // A pipette whose point is the hot spot.
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(230, 230, 230));
        QPainterPath tube;
        tube.moveTo(hot);
        tube.lineTo(hot + QPointF(2, -5));
        // With the hot spot at (2, 13) this corner is (12, 0), on the image's top edge: a higher
        // hot spot would cut the tube off.
        tube.lineTo(hot + QPointF(10, -13));
        tube.lineTo(hot + QPointF(13, -10));
        tube.lineTo(hot + QPointF(5, -2));
        tube.closeSubpath();
        p.drawPath(tube);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(hot) + QPointF(13, -13), 3, 3);
    } else {
        DrawPointer(p, hot);
        DrawBadge(p, name);
    }
    // The painter lets go of the image before it is converted.
    p.end();
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

// The id is used as the index without a check, so Names must follow the order of ShellCursorId:
// Cut is 6, and Names[6] is "CUT_CRS".
QString CursorResourceName(ShellCursorId id) {
    static const char* const Names[] = {"SOURCE_CRS", "PUITS_CRS", "VORTEXN_CRS", "VORTEXP_CRS",
                                        "DIPOLE_CRS", "MOVE_CRS",  "CUT_CRS",     "PEMI_CRS",
                                        "PMSQR_CRS",  "CIRC_CRS",  "PAL_CRS"};
    return QString::fromLatin1(Names[static_cast<int>(id)]);
}

QCursor ShellCursor(ShellCursorId id, bool* ok) {
    return ShellCursor(CursorResourceName(id), ok);
}

} // namespace velkora
