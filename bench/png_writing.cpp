// SPDX-License-Identifier: MIT
// Writing a rendered picture: a 3840 x 2160 PSI map and trajectory picture (the benchmark flow with 3, 20
// and 160 singularities) encoded as PNG in memory as the render command writes it (Qt's default quality,
// zlib level 6) and at quality 80 (zlib level 1), beside the time the picture takes to draw. The counters
// give the files' sizes: a faster writer must keep them within 1.5 times the default's. With Debian's
// libpng (libpng-dev) it also encodes through libpng directly with one fixed filter and a given zlib level,
// which spares the adaptive filter choice, and through the program's own writer.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#ifdef VELKORA_BENCH_LIBPNG
#include <png.h>
#endif
#include <cstdint>
#include <vector>

#include "bench/bench_flows.h"
#include "palette/distribution_palettes.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/png_writer.h"
#include "visual/colour_maps.h"
#include "visual/trajectory_picture.h"

using namespace velkora;
using velkora::bench::MixedFlow;

namespace {

constexpr int Width = 3840;
constexpr int Height = 2160;

enum Picture { PsiMap = 0, Trajectories = 1 };

QImage Draw(int count, int picture) {
    FlowModel model = MixedFlow(count);
    ViewTransform view;
    const ViewBounds b = model.bounds;
    FitView(view, model.bounds, Width, Height, b.xmin, b.ymin, b.xmax, b.ymax);
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    PainterSurface surface(image, Width, Height);
    NeverEscape escape;
    PictureContext ctx{model, view, surface, escape};
    const ScopedPen pen(surface, Pen::Null());
    if (picture == PsiMap) {
        ScaleRangeStore scale;
        (void)DrawPsiMap(ctx, MakeSystemPalette(), scale);
    } else {
        (void)DrawTrajectoryPicture(ctx);
    }
    return image;
}

/// Encodes at the given quality (-1: Qt's default, zlib level 6).
void Encode(benchmark::State& state, int quality) {
    const QImage image = Draw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "PNG");
        writer.setQuality(quality);
        if (!writer.write(image)) state.SkipWithError("PNG encoding failed");
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_PngDefaultQuality(benchmark::State& state) {
    Encode(state, -1);
}
void BM_PngZlibLevel1(benchmark::State& state) {
    Encode(state, 80); // Qt's zlib level is (100 - quality) x 9 / 91
}

#ifdef VELKORA_BENCH_LIBPNG
/// libpng straight from the image's words (BGRX bytes stripped to RGB), one filter and one zlib level.
void EncodeDirect(benchmark::State& state, int filter, int level) {
    const QImage image = Draw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<unsigned char> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(
            png, &out,
            [](png_structp p, png_bytep data, png_size_t n) {
                auto* o = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
                o->insert(o->end(), data, data + n);
            },
            nullptr);
        png_set_IHDR(png, info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
        png_set_compression_level(png, level);
        png_write_info(png, info);
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        for (int y = 0; y < Height; ++y)
            png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
void BM_PngUpLevel1(benchmark::State& state) {
    EncodeDirect(state, PNG_FILTER_UP, 1);
}
void BM_PngUpLevel2(benchmark::State& state) {
    EncodeDirect(state, PNG_FILTER_UP, 2);
}
void BM_PngUpLevel4(benchmark::State& state) {
    EncodeDirect(state, PNG_FILTER_UP, 4);
}
void BM_PngUpLevel6(benchmark::State& state) {
    EncodeDirect(state, PNG_FILTER_UP, 6);
}
void BM_PngSubLevel1(benchmark::State& state) {
    EncodeDirect(state, PNG_FILTER_SUB, 1);
}

#endif

/// The program's own writer (the Up filter on every row, the whole image compressed at once).
void BM_PngProgramWriter(benchmark::State& state) {
    const QImage image = Draw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t size = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> png;
        if (!EncodePng(image, png)) state.SkipWithError("PNG encoding failed");
        size = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}

/// What drawing the picture costs, for comparison.
void BM_DrawPicture(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Draw(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

} // namespace

BENCHMARK(BM_PngDefaultQuality)
    ->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngZlibLevel1)
    ->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})
    ->Unit(benchmark::kMillisecond);
#ifdef VELKORA_BENCH_LIBPNG
BENCHMARK(BM_PngUpLevel1)->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngUpLevel2)->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngUpLevel4)->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngUpLevel6)->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngSubLevel1)
    ->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_PngProgramWriter)
    ->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPicture)
    ->ArgsProduct({{3, 20, 160}, {PsiMap, Trajectories}})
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
