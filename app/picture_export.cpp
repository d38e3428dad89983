#include "app/picture_export.h"

#include <QPainter>
#include <QString>
#include <QSvgGenerator>

#include "analysis/stagnation_marks.h"
#include "palette/scale_range.h"
#include "platform/escape_poll.h"
#include "platform/qt/vector_surface.h"
#include "view/plot_painter.h"

namespace velkora {

bool ExportPicture(const std::string& path, const ShownPicture& shown, const FlowModel& model,
                   const ViewTransform& view, const ColorPalette& palette) {
    const QString name = QString::fromStdString(path);
    if (!shown.image || shown.image->isNull()) return false;
    if (!name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return shown.image->save(name, "PNG");

    const QSize size = shown.image->size();
    QSvgGenerator generator;
    generator.setFileName(name);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Velkora"));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    const bool traced = shown.goPictureShown && !PaintsWithPalette(shown.kind);
    {
        VectorSurface surface(painter, shown.device.width(), shown.device.height());
        if (traced) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            NeverEscape escape;
            ScaleRangeStore scale;
            PictureContext ctx{model, view, surface, escape};
            (void)DrawGoPicture(shown.kind, ctx, palette, scale); // ends with the axes and the symbols
        } else {
            painter.drawImage(0, 0, *shown.image);
            DrawAxes(surface, model, view);
            DrawSingularitySymbols(surface, model.table, view);
        }
        // Over everything, as the window draws them.
        if (shown.stagnationMarks)
            DrawStagnationMarks(surface, FindStagnationPoints(model, model.bounds), view);
    }
    return painter.end();
}

} // namespace velkora
