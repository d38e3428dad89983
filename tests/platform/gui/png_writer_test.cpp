// SPDX-License-Identifier: MIT
#include <QBuffer>
#include <QImage>
#include <QtTest>
#include <cstdint>
#include <vector>

#include "bench/bench_flows.h"
#include "palette/distribution_palettes.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/png_writer.h"
#include "view/view_transform.h"
#include "visual/colour_maps.h"

using namespace velkora;

Q_DECLARE_METATYPE(QImage)

namespace {

/// Every value of every channel once, and each against every other in the row above, so a wrong Up
/// difference (a missed wrap-around, a channel taken from the wrong byte) changes a pixel.
QImage EveryByte() {
    QImage image(256, 3, QImage::Format_RGB32);
    for (int x = 0; x < 256; ++x) {
        image.setPixel(x, 0, qRgb(x, 255 - x, (x * 7) & 0xFF));
        image.setPixel(x, 1, qRgb((x * 13) & 0xFF, x, 255 - x));
        image.setPixel(x, 2, qRgb(255 - x, (x * 29) & 0xFF, x));
    }
    return image;
}

/// A PSI map of the benchmark flow, the kind of picture the writer is made for.
QImage FlowMap(int w, int h) {
    FlowModel model = bench::MixedFlow(20);
    ViewTransform view;
    const ViewBounds b = model.bounds;
    FitView(view, model.bounds, w, h, b.xmin, b.ymin, b.xmax, b.ymax);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    PainterSurface surface(image, w, h);
    NeverEscape escape;
    PictureContext ctx{model, view, surface, escape};
    ScaleRangeStore scale;
    (void)DrawPsiMap(ctx, MakeSystemPalette(), scale);
    return image;
}

/// 257 colours: one more than a palette holds, so the pixels go as RGB.
QImage ManyColours() {
    QImage image(257, 2, QImage::Format_RGB32);
    for (int x = 0; x < 257; ++x) {
        image.setPixel(x, 0, qRgb(x & 0xFF, x >> 8, 7));
        image.setPixel(x, 1, qRgb(3, x & 0xFF, x >> 8));
    }
    return image;
}

QImage WithAlpha() {
    QImage image(5, 4, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 30, 0));
    image.setPixel(2, 1, qRgba(250, 0, 5, 128));
    return image;
}

} // namespace

class PngWriterTest final : public QObject {
    Q_OBJECT
  private slots:
    // The file reads back, through the general PNG reader, as the very pixels written.
    void picturesReadBackUnchanged_data() {
        QTest::addColumn<QImage>("image");
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::white);
        QTest::newRow("one pixel") << one;
        QTest::newRow("every byte against every other") << EveryByte();
        QTest::newRow("odd-sized flow map") << FlowMap(333, 217);
        QTest::newRow("alpha dropped") << WithAlpha();
        QTest::newRow("more colours than a palette holds") << ManyColours();
    }
    void picturesReadBackUnchanged() {
        QFETCH(QImage, image);
        std::vector<std::uint8_t> png;
        QVERIFY(EncodePng(image, png));
        QImage back;
        QVERIFY(back.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        QCOMPARE(back.size(), image.size());
        QVERIFY(!back.hasAlphaChannel());
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
    }

    // A flow picture's file stays near the size the general writer gives at its default.
    void flowPictureSizeNearTheGeneralWriters() {
        const QImage image = FlowMap(960, 540);
        std::vector<std::uint8_t> png;
        QVERIFY(EncodePng(image, png));
        QByteArray general;
        QBuffer buffer(&general);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QVERIFY2(static_cast<double>(png.size()) <= 1.5 * static_cast<double>(general.size()),
                 qPrintable(QString("%1 bytes against %2").arg(png.size()).arg(general.size())));
    }

    void emptyImageIsRefused() {
        std::vector<std::uint8_t> png{1, 2, 3};
        QVERIFY(!EncodePng(QImage(), png));
    }
};

QTEST_MAIN(PngWriterTest)
#include "png_writer_test.moc"
