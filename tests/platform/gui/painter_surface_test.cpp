// SPDX-License-Identifier: MIT
#include <QFontInfo>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPicture>
#include <QPixmap>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "bench/bench_flows.h"
#include "model/sample_flows.h"
#include "palette/distribution_palettes.h"
#include "platform/qt/painter_surface.h"
#include "platform/recording_surface.h"
#include "support/scripted_escape_poll.h"
#include "view/view_transform.h"
#include "visual/colour_maps.h"
#include "visual/stream_bands.h"

using namespace velkora;
using velkora::test::ScriptedEscapePoll;

namespace {

constexpr int W = 64;
constexpr int H = 48;

/// A page that only notes what reaches it, in order: "lines N" for separate lines, "path N #rrggbb" for a
/// polyline of N points in a colour, "text" for text and "fill" for filled rectangles.
class NotingEngine final : public QPaintEngine {
  public:
    NotingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) colour_ = state.pen().color().name();
    }
    void drawLines(const QLineF*, int count) override { notes.push_back("lines " + QString::number(count)); }
    void drawLines(const QLine*, int count) override { notes.push_back("lines " + QString::number(count)); }
    void drawPolygon(const QPointF*, int count, PolygonDrawMode mode) override {
        notes.push_back((mode == PolylineMode ? "path " : "polygon ") + QString::number(count) + " " +
                        colour_);
    }
    void drawPolygon(const QPoint* p, int count, PolygonDrawMode mode) override {
        QPaintEngine::drawPolygon(p, count, mode);
    }
    void drawRects(const QRectF*, int count) override { notes.push_back("fill " + QString::number(count)); }
    void drawRects(const QRect*, int count) override { notes.push_back("fill " + QString::number(count)); }
    void drawTextItem(const QPointF&, const QTextItem&) override { notes.push_back("text"); }
    void drawPath(const QPainterPath&) override { notes.push_back("other path"); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    QStringList notes;

  private:
    QString colour_;
};

class NotingPage final : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable NotingEngine engine;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 3000;
        case PdmHeight:
            return 2000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(m);
        }
    }
};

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

/// A background whose every pixel word differs from its neighbours', alpha included: on a premultiplied
/// image the alpha runs from 0 to 255 with colours no larger than it, so the raster operations meet every
/// kind of pixel.
QImage Background(int w, int h, QImage::Format format) {
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 a =
                format == QImage::Format_RGB32 ? 255u : static_cast<quint32>((x * 37 + y * 11) % 256);
            const quint32 r = (x * 7 + y * 3) % (a + 1);
            const quint32 g = (x * 13 + y * 29) % (a + 1);
            const quint32 b = (x * 5 + y * 17) % (a + 1);
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

/// Draws on `image` twice over, once writing scan lines (a surface with a painter of its own) and once
/// through a painter the caller begins (which keeps painting every span with QPainter), and returns the
/// first differing pixel's description, or an empty string when every pixel word, alpha included, agrees.
QString CompareDirectWithPainter(const QImage& start, int horzRes, int vertRes,
                                 const std::function<void(PainterSurface&)>& draw) {
    QImage direct = start.copy();
    QImage painted = start.copy();
    // Both hold a pixel lock, as in the plot window, so pixel runs and single calls meet it.
    std::mutex lock;
    {
        PainterSurface surface(direct, horzRes, vertRes);
        if (!surface.writesScanLines()) return "the image surface does not write scan lines";
        surface.setPixelLock(&lock);
        draw(surface);
    }
    {
        QPainter painter(&painted);
        PainterSurface surface(painter, PixelRect{0, 0, painted.width(), painted.height()}, horzRes, vertRes);
        if (surface.writesScanLines()) return "a caller's painter was bypassed";
        surface.setPixelLock(&lock);
        draw(surface);
    }
    for (int y = 0; y < start.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(direct.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(painted.constScanLine(y));
        for (int x = 0; x < start.width(); ++x)
            if (a[x] != b[x])
                return QString("pixel %1,%2: %3 written, %4 painted")
                    .arg(x)
                    .arg(y)
                    .arg(a[x], 8, 16, QChar('0'))
                    .arg(b[x], 8, 16, QChar('0'));
    }
    if (direct == start) return "nothing was drawn";
    return {};
}

/// A flow with every kind of singularity, in the start view of a plot window of w x h pixels.
struct PictureScene {
    FlowModel model;
    ViewTransform view;
    ColorPalette palette = MakeSystemPalette();
    NeverEscape escape;
    PictureScene(int w, int h) {
        model.uniform = {1.0, 0.2};
        (void)AppendSingularity(model.table, Source, -4.0, 1.0, 3.0);
        (void)AppendSingularity(model.table, Source, 5.0, -2.0, -2.0);
        (void)AppendSingularity(model.table, Vortex, 1.0, 4.0, 4.0);
        (void)AppendSingularity(model.table, Dipole, -8.0, -5.0, 6.0);
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, w, h, b.xmin, b.ymin, b.xmax, b.ymax);
    }
};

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

    // Every span operation, with and without a clip, in blocks that cross the image's edges, on both image
    // formats: the scan-line writes leave exactly the pixel words that the painter leaves.
    void scanLineWritesLeaveThePainterPixels_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("op");
        QTest::addColumn<bool>("clip");
        const std::pair<const char*, QImage::Format> formats[] = {
            {"RGB32", QImage::Format_RGB32}, {"ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied}};
        const std::pair<const char*, SpanOp> ops[] = {
            {"copy", SpanOp::Copy}, {"not-xor", SpanOp::NotXor}, {"invert", SpanOp::Invert}};
        for (const auto& [formatName, format] : formats)
            for (const auto& [opName, op] : ops)
                for (bool clip : {false, true})
                    QTest::newRow(
                        qPrintable(QString("%1 %2 %3").arg(formatName, opName, clip ? "clipped" : "whole")))
                        << static_cast<int>(format) << static_cast<int>(op) << clip;
    }

    void scanLineWritesLeaveThePainterPixels() {
        QFETCH(int, format);
        QFETCH(int, op);
        QFETCH(bool, clip);
        const auto draw = [&](PainterSurface& s) {
            if (clip) s.setClipRect({9, 7, 50, 41});
            const SpanOp spanOp = static_cast<SpanOp>(op);
            const ScopedRasterOp rop(s, spanOp == SpanOp::NotXor ? RasterOp::NotXorPen : RasterOp::CopyPen);
            if (spanOp == SpanOp::Invert) {
                // The focus outline inverts; boxes over an edge, a corner and the whole image.
                for (const PixelRect& r : {PixelRect{-5, 3, 20, 30}, PixelRect{40, 30, 80, 60},
                                           PixelRect{0, 0, W, H}, PixelRect{12, 10, 13, 30}})
                    s.drawFocusRect(r);
                return;
            }
            const ScopedPen pen(s, Pen::Null());
            // Cells as the colour maps draw them, over every edge and corner, and a line and an ellipse
            // for single spans; colours with every channel different.
            const ColorRef colours[] = {0x123456, 0xFFFFFF, 0x000000, 0xA0B0C0, 0x0F0F0F};
            int k = 0;
            for (int y = -3; y < H + 3; y += 5)
                for (int x = -4; x < W + 4; x += 7) {
                    const ScopedBrush brush(s, Brush::Solid(colours[k++ % 5]));
                    s.rectangle({x, y, x + 6, y + 6});
                    if (k % 4 == 0) s.rectangle({x, y, x + 20, y + 9});
                }
            const ScopedPen line(s, Pen::Solid(0x3377AA, 1));
            s.moveTo(-10, -4);
            s.lineTo(W + 5, H - 7);
            const ScopedPen thick(s, Pen::Solid(0xCC2211, 3));
            s.moveTo(3, H + 2);
            s.lineTo(W - 2, 1);
            s.selectBrush(Brush::Solid(0x55AA33));
            s.ellipse({20, -8, 70, 30});
            s.setPixel(W - 1, H - 1, 0x010203);
            s.setPixel(W, 0, 0x010203); // outside: nothing
        };
        const QString diff =
            CompareDirectWithPainter(Background(W, H, static_cast<QImage::Format>(format)), W, H, draw);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Polygons the surface fills itself cover what polygon() covers with the same brush, and the brush
    // selected stays; with a pen or not-xor it declines and draws nothing, and polygon() draws them.
    void fillPolygonsCoversWhatPolygonCovers_data() {
        QTest::addColumn<QList<QPoint>>("corners");
        QTest::addColumn<int>("cornersEach");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("solidPen");
        QTest::addColumn<bool>("notXor");
        using P = QList<QPoint>;
        const P quads = {{3, 4},   {20, 2},  {24, 15}, {6, 12},  {3, 4},   // a band's closed quadrilateral
                         {20, 2},  {40, 9},  {38, 30}, {24, 15}, {20, 2},  // its neighbour, sharing an edge
                         {-9, 30}, {12, 52}, {5, 60},  {-3, 44}, {-9, 30}, // over the left and bottom edges
                         {50, 5},  {70, 40}, {50, 40}, {70, 5},  {50, 5}}; // crossed: a bow tie
        const P star = {{32, 1},  {36, 18}, {55, 18}, {40, 28}, {46, 46}, {32, 35}, {18, 46},
                        {24, 28}, {9, 18},  {28, 18}, {31, 2},  {32, 1}}; // more corners than a quad
        QTest::newRow("quadrilaterals") << quads << 5 << false << false << false;
        QTest::newRow("quadrilaterals, clipped") << quads << 5 << true << false << false;
        QTest::newRow("twelve corners, self-overlapping") << star << 12 << false << false << false;
        QTest::newRow("triangles with flat and single-row edges")
            << P{{2, 2}, {30, 2}, {16, 2}, {5, 20}, {25, 21}, {15, 20}, {40, 10}, {60, 11}, {41, 12}} << 3
            << false << false << false;
        QTest::newRow("two corners: nothing")
            << P{{2, 2}, {30, 40}, {50, 3}, {4, 44}} << 2 << false << false << false;
        QTest::newRow("a solid pen: declined") << quads << 5 << false << true << false;
        QTest::newRow("not-xor: declined") << quads << 5 << false << false << true;
    }

    void fillPolygonsCoversWhatPolygonCovers() {
        QFETCH(QList<QPoint>, corners);
        QFETCH(int, cornersEach);
        QFETCH(bool, clip);
        QFETCH(bool, solidPen);
        QFETCH(bool, notXor);
        std::vector<PixelPoint> points;
        for (const QPoint& p : corners)
            points.push_back({p.x(), p.y()});
        const bool takes = !solidPen && !notXor;
        const auto draw = [&](PainterSurface& s) {
            s.fillRect({10, 10, 30, 30}, 0x204060); // something for "nothing was drawn" to differ from
            if (clip) s.setClipRect({7, 5, 45, 38});
            const ScopedPen pen(s, solidPen ? Pen::Solid(0x00FF00) : Pen::Null());
            const ScopedRasterOp op(s, notXor ? RasterOp::NotXorPen : RasterOp::CopyPen);
            const ScopedBrush brush(s, Brush::Solid(0x0000FF));
            const SolidPolygons polygons{points, static_cast<std::size_t>(cornersEach), 0x3366CC};
            const bool taken = s.fillPolygons(polygons);
            QCOMPARE(taken, takes && s.writesScanLines());
            QCOMPARE(s.brush(), Brush::Solid(0x0000FF));
            if (taken) return;
            const ScopedBrush own(s, Brush::Solid(polygons.colour));
            for (std::size_t first = 0; first + polygons.cornersEach <= points.size();
                 first += polygons.cornersEach)
                s.polygon(std::span<const PixelPoint>(points).subspan(first, polygons.cornersEach));
        };
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QString diff = CompareDirectWithPainter(Background(W, H, format), W, H, draw);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
        RecordingSurface recording(W, H);
        QVERIFY(!recording.fillPolygons({points, static_cast<std::size_t>(cornersEach), 0x3366CC}));
    }

    // Text goes through the painter between scan-line writes: neither kind of write may lose the other's
    // pixels, as the painter keeps none of its own between calls on an image.
    void textAndScanLineWritesMix() {
        const auto draw = [](PainterSurface& s) {
            s.fillRect({0, 0, 200, 60}, 0xFFFFFF);
            s.selectFont(Font{"Arial", 20, 700, 0});
            s.setBackgroundMode(BackgroundMode::Opaque);
            s.setBackgroundColor(0x00FFFF);
            s.textOut(10, 10, "Velkora");
            s.fillRect({30, 0, 60, 60}, 0x4080C0);
            s.setRasterOp(RasterOp::NotXorPen);
            s.selectPen(Pen::Solid(0x00FF00));
            s.moveTo(0, 20);
            s.lineTo(200, 25);
            s.setRasterOp(RasterOp::CopyPen);
            s.setBackgroundMode(BackgroundMode::Transparent);
            s.selectFont(Font{"Arial", 16, 400, 900});
            s.textOut(120, 55, "PSI");
            s.drawFocusRect({5, 5, 190, 55});
        };
        const QString diff =
            CompareDirectWithPainter(Background(200, 60, QImage::Format_RGB32), 200, 60, draw);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Whole pictures: the three colour maps and the stream bands, on a device larger than the image, so
    // that cells run over the image's right and bottom edges.
    void picturesAreThePainterPixels_data() {
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<long>("escapeAt");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<int>("device"); // HORZRES; VERTRES is three quarters of it
        QTest::newRow("phi") << 0 << 3 << 3 << 0L << false << 640;
        QTest::newRow("psi") << 1 << 3 << 3 << 0L << false << 640;
        QTest::newRow("pressure") << 2 << 3 << 3 << 0L << false << 640;
        QTest::newRow("stream bands") << 3 << 3 << 3 << 0L << false << 640;
        // Cells one pixel wide, tall and narrow, wide and flat: column spacings that leave gaps between
        // the cells or let neighbours overlap, and blocks of columns that end inside the image.
        QTest::newRow("psi, 1 x 1 cells") << 1 << 1 << 1 << 0L << false << 640;
        QTest::newRow("psi, 2 x 5 cells") << 1 << 2 << 5 << 0L << false << 640;
        QTest::newRow("phi, 7 x 2 cells") << 0 << 7 << 2 << 0L << false << 640;
        QTest::newRow("pressure, 4 x 4 cells") << 2 << 4 << 4 << 0L << false << 640;
        // Escape in the middle of a column of the paint pass (after the range pass's few hundred polls),
        // and a clip box that cuts cells in two.
        QTest::newRow("psi, stopped in a column") << 1 << 3 << 3 << 4000L << false << 640;
        QTest::newRow("psi, stopped in a column, 2 x 5") << 1 << 2 << 5 << 2000L << false << 640;
        QTest::newRow("psi, clipped") << 1 << 3 << 3 << 0L << true << 640;
        // A device smaller than the image: the cells stand apart, and what lies between them stays.
        QTest::newRow("psi, cells apart") << 1 << 3 << 3 << 0L << false << 150;
        QTest::newRow("phi, cells apart, stopped in a column") << 0 << 2 << 2 << 900L << false << 150;
    }

    void picturesAreThePainterPixels() {
        QFETCH(int, picture);
        QFETCH(int, cellWidth);
        QFETCH(int, cellHeight);
        QFETCH(long, escapeAt);
        QFETCH(bool, clip);
        QFETCH(int, device);
        constexpr int Width = 301;
        constexpr int Height = 203;
        PictureScene scene(Width, Height);
        scene.model.colorBlockSize = {static_cast<std::int16_t>(cellWidth),
                                      static_cast<std::int16_t>(cellHeight)};
        const auto draw = [&](PainterSurface& s) {
            ScriptedEscapePoll escape(escapeAt > 0 ? std::set<long>{escapeAt} : std::set<long>{});
            PictureContext ctx{scene.model, scene.view, s, escape};
            const ScopedPen pen(s, Pen::Null());
            if (clip) s.setClipRect({37, 21, 250, 170});
            ScaleRangeStore scale;
            PictureResult result = PictureResult::Completed;
            switch (picture) {
            case 0:
                result = DrawPhiMap(ctx, scene.palette, scale);
                break;
            case 1:
                result = DrawPsiMap(ctx, scene.palette, scale);
                break;
            case 2:
                result = DrawPressureMap(ctx, scene.palette, scale);
                break;
            default:
                result = DrawStreamBands(ctx, scene.palette);
                break;
            }
            QCOMPARE(result, escapeAt > 0 ? PictureResult::StoppedByEscape : PictureResult::Completed);
        };
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QString diff =
                CompareDirectWithPainter(Background(Width, Height, format), device, device * 3 / 4, draw);
            QVERIFY2(diff.isEmpty(), qPrintable(diff));
        }
    }

    // The stream bands' steps written straight into the image cover the pixels their polygons cover
    // when painted span by span: on every sample flow and the benchmark's mixed flows, at the plot
    // window's size and a full-screen one, with a clip that cuts bands and an Escape in mid-picture.
    void streamBandsAreThePainterPixelsOnTheSampleAndBenchmarkFlows_data() {
        QTest::addColumn<int>("flow"); // a sample flow's place, or -N for the mixed flow of N
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<long>("escapeAt");
        QTest::addColumn<bool>("clip");
        const std::vector<SampleFlow> samples = SampleFlows();
        for (int i = 0; i < static_cast<int>(samples.size()); ++i)
            QTest::newRow(std::string(samples[static_cast<std::size_t>(i)].fileName).c_str())
                << i << 900 << 600 << 0L << false;
        for (int n : {3, 20, 160}) {
            const std::string name = "mixed flow of " + std::to_string(n);
            QTest::newRow(name.c_str()) << -n << 900 << 600 << 0L << false;
            QTest::newRow((name + ", 1920 x 1080").c_str()) << -n << 1920 << 1080 << 0L << false;
        }
        QTest::newRow("mixed flow of 20, clipped") << -20 << 900 << 600 << 0L << true;
        QTest::newRow("mixed flow of 20, stopped in a band") << -20 << 900 << 600 << 20000L << false;
        QTest::newRow("mixed flow of 3, clipped, stopped") << -3 << 900 << 600 << 5000L << true;
    }

    void streamBandsAreThePainterPixelsOnTheSampleAndBenchmarkFlows() {
        QFETCH(int, flow);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(long, escapeAt);
        QFETCH(bool, clip);
        FlowModel model =
            flow < 0 ? bench::MixedFlow(-flow) : SampleFlows()[static_cast<std::size_t>(flow)].model;
        ViewTransform view;
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, width, height, b.xmin, b.ymin, b.xmax, b.ymax);
        const ColorPalette palette = MakeSystemPalette();
        const auto draw = [&](PainterSurface& s) {
            ScriptedEscapePoll escape(escapeAt > 0 ? std::set<long>{escapeAt} : std::set<long>{});
            PictureContext ctx{model, view, s, escape};
            const ScopedPen pen(s, Pen::Null());
            if (clip) s.setClipRect({width / 7, height / 5, width * 5 / 6, height * 4 / 5});
            QCOMPARE(DrawStreamBands(ctx, palette),
                     escapeAt > 0 ? PictureResult::StoppedByEscape : PictureResult::Completed);
        };
        const QString diff =
            CompareDirectWithPainter(Background(width, height, QImage::Format_RGB32), width, height, draw);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Only an image of the two 32-bit formats, painted without scaling through the surface's own painter,
    // is written directly; every other device keeps its painter.
    void scanLinesAreWrittenOnlyWhereThePainterWouldWriteTheSameWords() {
        for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage image(W, H, format);
            const PainterSurface s(image, W, H);
            QVERIFY(s.writesScanLines());
        }
        for (QImage::Format format : {QImage::Format_ARGB32, QImage::Format_RGB888, QImage::Format_RGB16}) {
            QImage image(W, H, format);
            image.fill(Qt::white);
            {
                PainterSurface s(image, W, H);
                QVERIFY(!s.writesScanLines());
                s.fillRect({2, 2, 10, 10}, 0x0000FF);
            }
            QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
        }
        QImage scaled(2 * W, 2 * H, QImage::Format_RGB32);
        scaled.setDevicePixelRatio(2.0);
        scaled.fill(Qt::white);
        {
            PainterSurface s(scaled, W, H);
            QVERIFY(!s.writesScanLines());
            s.fillRect({2, 2, 3, 3}, 0x0000FF); // one logical pixel: four image pixels
        }
        QCOMPARE(scaled.pixelColor(5, 5), QColor(255, 0, 0));
        QCOMPARE(scaled.pixelColor(4, 4), QColor(255, 0, 0));
        QCOMPARE(scaled.pixelColor(6, 6), QColor(255, 255, 255));
        QPixmap pixmap(W, H);
        QVERIFY(!PainterSurface(pixmap, W, H).writesScanLines());
    }

    // The plot window shows the image from another thread under the pixel lock: scan-line writes wait
    // for it as the painter's calls do.
    void scanLineWritesHoldThePixelLock() {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::mutex lock;
        PainterSurface s(image, W, H);
        QVERIFY(s.writesScanLines());
        s.setPixelLock(&lock);
        std::atomic<bool> drawn{false};
        std::unique_lock held(lock);
        std::thread drawer([&] {
            s.fillRect({0, 0, 8, 8}, 0x000000);
            drawn = true;
        });
        // While the lock is held here the write cannot have happened, however long the drawer has run.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        QVERIFY(!drawn);
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::white));
        held.unlock();
        drawer.join();
        QVERIFY(drawn);
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::black));
    }

    // A pixel run (a colour map's column of cells) takes the lock once: from its beginning to its end
    // another thread cannot take it, the calls inside do not take it again, and a run left open ends
    // with the surface.
    void pixelRunHoldsTheLockFromItsBeginningToItsEnd() {
        QImage image(W, H, QImage::Format_RGB32);
        image.fill(Qt::white);
        std::mutex lock;
        const auto heldElsewhere = [&] {
            bool taken = false;
            std::thread other([&] {
                taken = lock.try_lock();
                if (taken) lock.unlock();
            });
            other.join();
            return !taken;
        };
        {
            PainterSurface s(image, W, H);
            s.setPixelLock(&lock);
            QVERIFY(!heldElsewhere());
            {
                const ScopedPixelRun run(s);
                QVERIFY(heldElsewhere());
                s.fillRect({0, 0, 4, 4}, 0x0000FF);
                const ScopedPen pen(s, Pen::Solid(0x00FF00));
                s.moveTo(0, 10);
                s.lineTo(20, 10);
                s.textOut(5, 20, "PSI");
                QVERIFY(heldElsewhere());
            }
            QVERIFY(!heldElsewhere());
            s.fillRect({4, 0, 8, 4}, 0x000000); // single calls take the lock again
            s.beginPixelRun();
            QVERIFY(heldElsewhere());
        }
        QVERIFY(!heldElsewhere());
        QCOMPARE(image.pixelColor(1, 1), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(5, 10), QColor(0, 255, 0));
        QCOMPARE(image.pixelColor(5, 1), QColor(0, 0, 0));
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

    void aPensLineTosGoToThePageAsOnePathPerRun() {
        NotingPage page;
        {
            QPainter painter(&page);
            PainterSurface s(painter, PixelRect{0, 0, 3000, 2000}, 3000, 2000);
            s.setVectorLines(true);
            const ScopedPen pen(s, Pen::Solid(0x0000FF, 1));
            // A trajectory of many short steps, as the tracer draws it at a page's resolution.
            s.moveTo(100, 1000);
            for (int k = 1; k <= 1500; ++k)
                s.lineTo(100 + k, 1000 + (k % 2));
            s.lineTo(1600, 1000);                 // a step that stays on its pixel inks nothing
            s.selectPen(Pen::Solid(0x00FF00, 1)); // another pen: another path
            for (int k = 1; k <= 10; ++k)         // equal steps in one direction: one straight line
                s.lineTo(1600 + k, 1000);
            s.moveTo(50, 50); // a jump: another path
            s.lineTo(60, 60);
            s.lineTo(70, 50);
            s.textOut(10, 10, "legend"); // drawn after the path before it, before the one after it
            s.lineTo(80, 80);
            s.lineTo(90, 80);
            s.fillRect({0, 0, 5, 5}, 0x000000);
            s.moveTo(0, 1990);
            for (int k = 1; k <= 9000; ++k) // beyond one path's share: split, nothing lost
                s.lineTo(k % 2999, 1990 - k % 2 - k / 3000);
        }
        // The text's opaque background is a fill of its own.
        const QStringList expected{"path 1501 #ff0000",
                                   "path 2 #00ff00",
                                   "path 3 #00ff00",
                                   "fill 1",
                                   "text",
                                   "path 3 #00ff00",
                                   "fill 1",
                                   "path 4096 #00ff00",
                                   "path 4096 #00ff00",
                                   "path 811 #00ff00"};
        QCOMPARE(page.engine.notes.join(" | "), expected.join(" | "));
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
