// SPDX-License-Identifier: MIT
#include "app/picture_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdint>
#include <vector>

#include "analysis/stagnation_marks.h"
#include "palette/scale_range.h"
#include "platform/escape_poll.h"
#include "platform/qt/png_writer.h"
#include "platform/qt/vector_surface.h"
#include "platform/safe_save.h"
#include "view/plot_painter.h"

namespace velkora {

namespace {

/// Puts the encoded picture on disk: the file is replaced only once every byte has arrived, so a failed
/// export leaves an earlier file as it was.
bool WriteWhole(const std::string& path, const QByteArray& bytes) {
    // QByteArray holds char, so its bytes are viewed as uint8_t through a span, without a copy.
    return WriteFileSafely(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size())));
}

bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    return WriteFileSafely(path, bytes);
}

} // namespace

bool ExportPicture(const std::string& path, const ShownPicture& shown, const FlowModel& model,
                   const ViewTransform& view, const ColorPalette& palette) {
    const QString name = QString::fromStdString(path);
    // Both formats need the image: the PNG encodes it and the SVG takes its size from it.
    if (!shown.image || shown.image->isNull()) return false;
    // The suffix alone decides: "flow.SVG" goes on to the vector drawing, while "flow.png" and
    // plain "flow" both end here as PNG. A failed encoding skips the write.
    if (!name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        std::vector<std::uint8_t> png;
        return EncodePng(*shown.image, png) && WriteWhole(path, png);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);

    const QSize size = shown.image->size();
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // With the view box equal to the size, one SVG unit is one image pixel, so window coordinates
    // can be used unchanged below.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Velkora"));
    QPainter painter;
    if (!painter.begin(&generator)) return false;
    // Kinds that paint with the palette are embedded as pixels, and so is a window without a
    // finished Go picture.
    const bool traced = shown.goPictureShown && !PaintsWithPalette(shown.kind);
    {
        // The inner scope ends the surface's life before painter.end(), since it draws through
        // that painter.
        VectorSurface surface(painter, shown.device.width(), shown.device.height());
        if (traced) {
            painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
            // The redraw runs to its end whatever the Escape key does, and its scale range goes
            // into a local that nothing reads afterwards.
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
    // The SVG text is complete in `bytes` only after end(), so the write must follow it; if end()
    // fails, the file is not touched.
    return painter.end() && WriteWhole(path, bytes);
}

} // namespace velkora
