#include <QFontInfo>
#include <QImage>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "platform/qt/painter_surface.h"
#include "platform/recording_surface.h"

using namespace velkora;

namespace {

constexpr int W = 64;
constexpr int H = 48;

ColorRef ColorAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return MakeColorRef(qRed(p), qGreen(p), qBlue(p));
}

/// Every kind of pen and brush call, with both raster operations, a clip and a focus outline.
void DrawScene(Surface& s) {
    s.fillRect({0, 0, W, H}, 0xFFFFFF);
    s.fillRect({30, 0, W, 20}, 0x336699);
    s.selectPen(Pen::Solid(0x0000FF));
    s.moveTo(1, 1);
    s.lineTo(40, 13);
    s.lineTo(5, 40);
    s.lineTo(5, 2);
    s.selectPen(Pen::Solid(0x00AA00, 3));
    s.moveTo(50, 40);
    s.lineTo(60, 30);
    s.selectPen(Pen::Solid(0x000000));
    s.selectBrush(Brush::Solid(0x00FF00));
    s.rectangle({10, 20, 18, 28});
    s.ellipse({20, 22, 32, 30});
    s.selectPen(Pen::Null());
    s.selectBrush(Brush::Solid(0x0000FF));
    s.rectangle({34, 22, 40, 28});
    s.ellipse({42, 22, 50, 30});
    s.selectPen(Pen::Solid(0x000000));
    s.selectBrush(Brush::Solid(0x000000));
    const PixelPoint tri[] = {{60, 44}, {54, 38}, {54, 50}};
    s.polygon(tri);
    s.setPixel(62, 2, 0xFF0000);
    s.setRasterOp(RasterOp::NotXorPen);
    s.selectPen(Pen::Solid(0x445566));
    s.moveTo(25, 2);
    s.lineTo(63, 18);
    s.selectBrush(Brush::Solid(0x808080));
    s.rectangle({28, 4, 44, 16});
    s.setRasterOp(RasterOp::CopyPen);
    s.drawFocusRect({8, 32, 30, 46});
    s.setClipRect({0, 0, 20, 48});
    s.selectPen(Pen::Solid(0xFF00FF));
    s.moveTo(0, 45);
    s.lineTo(63, 45);
    s.clearClip();
}

} // namespace

class PainterSurfaceTest : public QObject {
    Q_OBJECT
  private slots:
    void coversTheSamePixelsAsTheRecording_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("RGB32") << static_cast<int>(QImage::Format_RGB32);
        QTest::newRow("ARGB32_Premultiplied") << static_cast<int>(QImage::Format_ARGB32_Premultiplied);
    }

    void coversTheSamePixelsAsTheRecording() {
        QFETCH(int, format);
        RecordingSurface expected(1920, 1080, W, H);
        DrawScene(expected);
        QImage image(W, H, static_cast<QImage::Format>(format));
        image.fill(Qt::black);
        {
            PainterSurface surface(image, 1920, 1080);
            QVERIFY(surface.isActive());
            QCOMPARE(surface.horzRes(), 1920);
            QCOMPARE(surface.vertRes(), 1080);
            DrawScene(surface);
        }
        int differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (ColorAt(image, x, y) != expected.pixel(x, y)) {
                    if (differing++ < 5)
                        qWarning("pixel %d,%d: %06x on the image, %06x recorded", x, y, ColorAt(image, x, y),
                                 expected.pixel(x, y));
                }
        QCOMPARE(differing, 0);
        QVERIFY(expected.paintedCount() > 200);
    }

    void focusOutlineTwiceRestoresThePixels() {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QImage before = image.copy();
        {
            PainterSurface surface(image, W, H);
            surface.drawFocusRect({3, 3, 40, 30});
        }
        QVERIFY(image != before);
        {
            PainterSurface surface(image, W, H);
            surface.drawFocusRect({3, 3, 40, 30});
        }
        QCOMPARE(image, before);
    }

    void drawsOnAPixmapToo() {
        QPixmap pixmap(W, H);
        {
            PainterSurface surface(pixmap, W, H);
            surface.fillRect({0, 0, W, H}, 0xFFFFFF);
            surface.moveTo(2, 2);
            surface.lineTo(12, 2);
        }
        const QImage image = pixmap.toImage();
        QCOMPARE(ColorAt(image, 2, 2), ColorRef{0});
        QCOMPARE(ColorAt(image, 11, 2), ColorRef{0});
        QCOMPARE(ColorAt(image, 12, 2), ColorRef{0xFFFFFF});
    }

    void drawsOnAPrinterPage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("page.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageOrientation(QPageLayout::Landscape);
        {
            PainterSurface page(printer, printer.width(), printer.height());
            QVERIFY(page.isActive());
            QVERIFY(page.horzRes() >= 1000); // a page counts as a large device
            page.selectBrush(Brush::Solid(0x0000FF));
            page.rectangle({100, 100, 400, 300});
            page.moveTo(0, 0);
            page.lineTo(page.horzRes() - 1, page.vertRes() - 1);
        }
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

    void textHonoursBackgroundModeAndAlignment() {
        QImage opaque(200, 60, QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QImage transparent = opaque.copy();
        auto write = [](QImage& image, BackgroundMode mode) {
            PainterSurface s(image, 200, 60);
            s.selectFont(Font{"Arial", 20, 700, 0});
            s.setTextColor(0x000000);
            s.setBackgroundColor(0x00FFFF);
            s.setBackgroundMode(mode);
            s.setTextAlign({TextHAlign::Center, TextVAlign::Top});
            s.textOut(100, 10, "Velkora");
        };
        write(opaque, BackgroundMode::Opaque);
        write(transparent, BackgroundMode::Transparent);
        int yellow = 0;
        int dark = 0;
        int left = 200;
        int right = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x) {
                if (ColorAt(opaque, x, y) == 0x00FFFF) ++yellow;
                if (qGray(transparent.pixel(x, y)) < 100) {
                    ++dark;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    QVERIFY(y >= 10); // top alignment: nothing above the reference point
                }
                QVERIFY(ColorAt(transparent, x, y) != 0x00FFFF);
            }
        QVERIFY(yellow > 100);
        QVERIFY(dark > 50);
        QVERIFY(std::abs((left + right) / 2 - 100) <= 3); // centred on the reference point
    }

    void escapementTurnsTheBaselineCounterClockwise() {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            PainterSurface s(image, 200, 200);
            s.selectFont(Font{"Arial", 16, 400, 900}); // 90 degrees: the text reads upwards
            s.setBackgroundMode(BackgroundMode::Transparent);
            s.setTextAlign({TextHAlign::Left, TextVAlign::Baseline});
            s.textOut(100, 150, "Velkora");
        }
        QRect box;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (qGray(image.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
        QVERIFY(!box.isEmpty());
        QVERIFY(box.height() > 2 * box.width());
        QVERIFY(box.bottom() <= 150); // the text runs up from the reference point
        QVERIFY(box.right() <= 100);  // with its glyphs to the left of an upward baseline
    }

    void arialResolvesToAMetricCompatibleFace() {
        QFont f("Arial");
        f.setPixelSize(14);
        const QString family = QFontInfo(f).family();
        if (!family.contains("Liberation Sans") && !family.contains("Arial"))
            QSKIP(qPrintable("fonts-liberation is not installed; Arial falls back to " + family));
        QVERIFY(!family.isEmpty());
    }

    void pageLinesGoOutAsVectorsThroughTheSamePixels() {
        // A long shallow diagonal, a polyline and a filled arrowhead, as the trajectories draw them.
        const auto draw = [](Surface& s) {
            const ScopedPen pen(s, Pen::Solid(0x0000FF, 1));
            s.moveTo(20, 30);
            s.lineTo(580, 170);
            const PixelPoint zigzag[] = {{20, 300}, {200, 250}, {400, 320}, {580, 260}};
            s.polyline(zigzag);
            const ScopedBrush brush(s, Brush::Solid(0x000000));
            const PixelPoint head[] = {{300, 100}, {340, 120}, {300, 140}};
            s.polygon(head);
            s.lineTo(590, 390); // from where the last lineTo ended
        };
        QImage runs(600, 400, QImage::Format_RGB32);
        QImage vectors(600, 400, QImage::Format_RGB32);
        QPicture runsRecorded;
        QPicture vectorsRecorded;
        for (auto [device, vector] : {std::pair<QPaintDevice*, bool>{&runs, false},
                                      {&vectors, true},
                                      {&runsRecorded, false},
                                      {&vectorsRecorded, true}}) {
            if (auto* image = dynamic_cast<QImage*>(device)) image->fill(Qt::white);
            // A picture has no size of its own: the painter is given the page's block.
            QPainter painter(device);
            PainterSurface s(painter, PixelRect{0, 0, 600, 400}, 600, 400);
            s.setVectorLines(vector);
            draw(s);
        }
        // The same pixels up to the rasteriser's rounding at a line's ends and steps: every inked pixel of
        // one lies within a pixel of an inked pixel of the other.
        const auto inked = [](const QImage& im, int x, int y) {
            return x >= 0 && y >= 0 && x < im.width() && y < im.height() &&
                   im.pixel(x, y) != qRgb(255, 255, 255);
        };
        const auto near = [&](const QImage& im, int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inked(im, x + dx, y + dy)) return true;
            return false;
        };
        int ink = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x) {
                ink += inked(runs, x, y);
                if (inked(runs, x, y))
                    QVERIFY2(near(vectors, x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
                if (inked(vectors, x, y))
                    QVERIFY2(near(runs, x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        QVERIFY(ink > 1500);
        // ... but as a handful of paths instead of one rectangle per run of pixels.
        QVERIFY2(vectorsRecorded.size() * 10 < runsRecorded.size(),
                 qPrintable(QString("%1 vs %2 bytes").arg(vectorsRecorded.size()).arg(runsRecorded.size())));
    }

    void notXorAndNullPenStayRunsOfPixels() {
        QImage image(100, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            PainterSurface s(image, 100, 50);
            s.setVectorLines(true);
            const ScopedPen pen(s, Pen::Solid(0x000000, 1));
            const ScopedRasterOp op(s, RasterOp::NotXorPen);
            s.moveTo(10, 10);
            s.lineTo(90, 40);
            s.moveTo(10, 10);
            s.lineTo(90, 40);
        }
        // Drawn twice with not-xor, the line is gone again: it went through the exact pixel runs.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x)
                QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(PainterSurfaceTest)
#include "painter_surface_test.moc"
