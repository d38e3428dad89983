#include "platform/qt/paper_copy.h"

#include <QHash>
#include <QPainter>
#include <QVector>

namespace velkora {

QImage ExactIndexedCopy(const QImage& image) {
    if (image.isNull() || image.depth() != 32) return image;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QVector<QRgb> table;
    QHash<QRgb, int> index;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    if (indexed.isNull()) return image;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = in[x] | 0xFF000000u;
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                if (table.size() == 256) return image; // more colours than an index can name
                it = index.insert(c, static_cast<int>(table.size()));
                table.push_back(c);
            }
            out[x] = static_cast<uchar>(it.value());
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

bool DrawPaperCopy(QPainter& painter, const QRect& box, const QImage& picture) {
    if (picture.isNull()) return false;
    const bool lossless = painter.testRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(box, ExactIndexedCopy(picture));
    painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    return true;
}

} // namespace velkora
