// SPDX-License-Identifier: MIT
// The colour pictures at a 1920 x 1080 device with 3, 20 and 160 singularities, drawn into a QImage as the
// plot window does, beside the cost of evaluating the same grid's field values alone (the baseline the
// maps are measured against, in the same run). Run with --benchmark_repetitions=5 and read the medians.
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "bench/bench_flows.h"
#include <mutex>
#include <utility>
#include <vector>

#include "palette/distribution_palettes.h"
#include "platform/qt/painter_surface.h"
#include "visual/colour_maps.h"
#include "visual/stream_bands.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

constexpr int DeviceWidth = 1920;
constexpr int DeviceHeight = 1080;

/// What a picture draws on: the plot image and the view fitted to it.
struct Canvas {
    FlowModel model;
    ViewTransform view;
    QImage image{DeviceWidth, DeviceHeight, QImage::Format_RGB32};
    ColorPalette palette = MakeSystemPalette();
    FieldGridBuffers buffers;
    explicit Canvas(int n) : model(MixedFlow(n)) {
        const ViewBounds b = model.bounds;
        FitView(view, model.bounds, DeviceWidth, DeviceHeight, b.xmin, b.ymin, b.xmax, b.ymax);
    }
};

/// Draws the picture on a fresh white image each time; with a lock, every drawing call holds it as in the
/// plot window (uncontended here: what taking it costs).
template <typename Draw>
void RunPicture(benchmark::State& state, Draw draw, std::mutex* pixelLock = nullptr) {
    Canvas canvas(static_cast<int>(state.range(0)));
    NeverEscape escape;
    for (auto _ : state) {
        canvas.image.fill(0xFFFFFFFF);
        PainterSurface surface(canvas.image, DeviceWidth, DeviceHeight);
        surface.setPixelLock(pixelLock);
        PictureContext ctx{canvas.model, canvas.view, surface, escape};
        const ScopedPen pen(surface, Pen::Null());
        benchmark::DoNotOptimize(draw(ctx, canvas));
    }
}

/// A device that draws nothing: what a map costs without its cells being filled (evaluation, index rule,
/// pixel mapping and brush selection), to tell the picture's own cost from the painter's.
class DiscardingSurface final : public Surface {
  public:
    [[nodiscard]] int horzRes() const override { return DeviceWidth; }
    [[nodiscard]] int vertRes() const override { return DeviceHeight; }
    Pen selectPen(const Pen& p) override { return std::exchange(pen_, p); }
    Brush selectBrush(const Brush& b) override { return std::exchange(brush_, b); }
    Font selectFont(const Font& f) override { return f; }
    RasterOp setRasterOp(RasterOp op) override { return op; }
    TextAlign setTextAlign(TextAlign a) override { return a; }
    ColorRef setTextColor(ColorRef c) override { return c; }
    ColorRef setBackgroundColor(ColorRef c) override { return c; }
    BackgroundMode setBackgroundMode(BackgroundMode m) override { return m; }
    void moveTo(int, int) override {}
    void lineTo(int, int) override {}
    void polyline(std::span<const PixelPoint>) override {}
    void polygon(std::span<const PixelPoint>) override {}
    void rectangle(const PixelRect& box) override { benchmark::DoNotOptimize(box); }
    void ellipse(const PixelRect&) override {}
    void setPixel(int, int, ColorRef) override {}
    void fillRect(const PixelRect&, ColorRef) override {}
    void drawFocusRect(const PixelRect&) override {}
    void textOut(int, int, std::string_view) override {}
    void setClipRect(const PixelRect&) override {}
    void clearClip() override {}

  private:
    Pen pen_;
    Brush brush_;
};

void BM_PsiMapWithoutFilling(benchmark::State& state) {
    Canvas canvas(static_cast<int>(state.range(0)));
    NeverEscape escape;
    ScaleRangeStore scale;
    DiscardingSurface surface;
    for (auto _ : state) {
        PictureContext ctx{canvas.model, canvas.view, surface, escape};
        benchmark::DoNotOptimize(DrawPsiMap(ctx, canvas.palette, scale, &canvas.buffers));
    }
}

void BM_PhiMap(benchmark::State& state) {
    ScaleRangeStore scale;
    RunPicture(state,
               [&](PictureContext& ctx, Canvas& c) { return DrawPhiMap(ctx, c.palette, scale, &c.buffers); });
}
void BM_PsiMap(benchmark::State& state) {
    ScaleRangeStore scale;
    RunPicture(state,
               [&](PictureContext& ctx, Canvas& c) { return DrawPsiMap(ctx, c.palette, scale, &c.buffers); });
}
void BM_PressureMap(benchmark::State& state) {
    ScaleRangeStore scale;
    RunPicture(state, [&](PictureContext& ctx, Canvas& c) {
        return DrawPressureMap(ctx, c.palette, scale, &c.buffers);
    });
}
void BM_PsiMapWithPixelLock(benchmark::State& state) {
    ScaleRangeStore scale;
    std::mutex lock;
    RunPicture(
        state, [&](PictureContext& ctx, Canvas& c) { return DrawPsiMap(ctx, c.palette, scale, &c.buffers); },
        &lock);
}
void BM_StreamBands(benchmark::State& state) {
    RunPicture(state, [&](PictureContext& ctx, Canvas& c) { return DrawStreamBands(ctx, c.palette); });
}

/// The paint grid's field values alone, evaluated as the maps evaluate them (threads = state.range(1)).
void FieldOnly(benchmark::State& state, ScalarField field) {
    const FlowModel m = MixedFlow(static_cast<int>(state.range(0)));
    const int threads = static_cast<int>(state.range(1));
    const ColourMapGrid g = ColourMapGridFor(m, DeviceWidth, DeviceHeight);
    std::vector<double> xs;
    std::vector<double> ys;
    SampleAxis(m.bounds.xmin, g.dx, m.bounds.xmax, xs);
    SampleAxis(m.bounds.ymin, g.dy, m.bounds.ymax, ys);
    std::vector<double> values(xs.size() * ys.size());
    for (auto _ : state) {
        EvaluateFieldColumns(m, field, xs, ys, values, threads);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["samples"] = static_cast<double>(values.size());
}
void BM_PhiFieldOnly(benchmark::State& state) {
    FieldOnly(state, ScalarField::Potential);
}
void BM_PsiFieldOnly(benchmark::State& state) {
    FieldOnly(state, ScalarField::StreamFunction);
}
void BM_PressureFieldOnly(benchmark::State& state) {
    FieldOnly(state, ScalarField::SquaredSpeed);
}

} // namespace

BENCHMARK(BM_PhiMap)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsiMap)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PressureMap)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsiMapWithPixelLock)->Arg(3)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsiMapWithoutFilling)->Arg(3)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreamBands)->Arg(3)->Arg(20)->Arg(160)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PhiFieldOnly)->ArgsProduct({{3, 20, 160}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PsiFieldOnly)->ArgsProduct({{3, 20, 160}, {1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PressureFieldOnly)
    ->ArgsProduct({{3, 20, 160}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts and painters want an application; the images need no display
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
