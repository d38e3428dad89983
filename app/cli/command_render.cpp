// SPDX-License-Identifier: MIT
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"
#include "app/cli/output_file.h"
#include "app/cli/picture_options.h"
#include "app/cli/render_palette.h"
#include "palette/scale_range.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/vector_surface.h"
#include "platform/string_table.h"
#include "view/plot_painter.h"
#include "visual/flow_picture.h"
#include "visual/rendered_picture.h"

namespace velkora::cli {

namespace {

constexpr const char* Usage =
    "usage: velkora render FILE.xyb -o OUT.png|OUT.svg [--picture trajectory|phi|psi|bands|pressure|vectors] "
    "[--size WxH] [--device WxH] [--palette FILE.pal] [--emit X,Y]... [--square X,Y]... [--repeat N]";

/// A name ending in ".svg", in any case, asks for a vector picture.
bool IsSvgName(const std::string& name) {
    return QString::fromStdString(name).endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

/// The middle of the times, or the mean of the middle two; times is reordered.
double MedianMilliseconds(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

} // namespace

int RunRender(std::span<const std::string> tokens) {
    PictureOptions options;
    if (const int code = ReadPictureOptions(
            "render", Usage, {.device = true, .palette = true, .emissions = true, .repeat = true}, tokens,
            options))
        return code;
    const std::string& picture = options.pictureName;
    const FlowLineKind kind = options.kind;
    const int width = options.width;
    const int height = options.height;
    const int horzRes = options.horzRes;
    const int vertRes = options.vertRes;
    const std::vector<EmissionClick>& emissions = options.emissions;
    const long repeat = options.repeat;
    // An SVG holds the line pictures as paths; a colour picture goes in as an image under vector axes and
    // symbols.
    const std::string& outputPath = options.output;
    const bool svg = IsSvgName(outputPath);
    const bool vectorPicture = svg && !PaintsWithPalette(kind);
    // An SVG of a line picture keeps every path drawn into it: one picture is all it can hold.
    if (vectorPicture && repeat > 1)
        return UsageError("render", "--repeat needs a PNG output or a colour picture");
    if (options.palette && !PaintsWithPalette(kind))
        std::fprintf(stderr,
                     "velkora render: note: --palette is not used: the %s picture has no colours "
                     "from a palette\n",
                     picture.c_str());

    LoadedFlow flow;
    if (const int code = LoadFlow("render", options.input, flow, width, height)) return code;
    const FlowModel& m = flow.model;

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "velkora render: no memory for a %dx%d image\n", width, height);
        return ExitCannotOpen;
    }
    image.fill(Qt::white);

    // Only the pictures painted from a palette need one; a palette named but unreadable is an error anyway.
    PaletteState palette;
    if (PaintsWithPalette(kind)) {
        std::string paletteError;
        if (!LoadRenderPalette("render", options.palette.value_or(std::string()), palette, paletteError)) {
            std::fprintf(stderr, "velkora render: %s\n", paletteError.c_str());
            return ExitCannotOpen;
        }
    }
    bool completed = false;
    ScaleRangeStore scale;
    // The SVG is made in memory and written like the PNG: the file on disk is replaced only once the whole
    // picture has arrived, so a failed write leaves an earlier file as it was.
    QByteArray svgBytes;
    QBuffer svgBuffer(&svgBytes);
    QSvgGenerator generator;
    QPainter svgPainter;
    if (svg) {
        svgBuffer.open(QIODevice::WriteOnly);
        generator.setOutputDevice(&svgBuffer);
        generator.setSize(QSize(width, height));
        generator.setViewBox(QRect(0, 0, width, height));
        generator.setTitle(QStringLiteral("Velkora"));
        if (!svgPainter.begin(&generator)) {
            std::fprintf(stderr, "velkora render: cannot make the SVG picture for %s\n", outputPath.c_str());
            return ExitCannotOpen;
        }
        svgPainter.fillRect(QRect(0, 0, width, height), Qt::white);
    }
    std::vector<double> pictureMs;
    pictureMs.reserve(static_cast<std::size_t>(repeat));
    for (long pass = 0; pass < repeat; ++pass) {
        // Each pass starts from the window as the flow opens it, so the file holds the last pass alone.
        if (pass > 0) image.fill(Qt::white);
        std::unique_ptr<Surface> drawn;
        if (vectorPicture)
            drawn = std::make_unique<VectorSurface>(svgPainter, horzRes, vertRes);
        else
            drawn = std::make_unique<PainterSurface>(image, horzRes, vertRes);
        Surface& surface = *drawn;
        NeverEscape escape;
        PictureContext ctx{m, flow.view, surface, escape};
        const auto started = std::chrono::steady_clock::now();
        const RenderedPicture result = DrawRenderedPicture(kind, ctx, palette.colors, scale, emissions);
        pictureMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        completed = result.completed;
        // "Go" refuses an empty flow: the window keeps its background, axes and symbols.
        if (result.nothingToDo && pass == 0)
            std::fprintf(stderr, "%s\n", std::string(LoadString(StringId::NothingToDo)).c_str());
    }
    if (svg && !vectorPicture) {
        svgPainter.drawImage(0, 0, image);
        VectorSurface surface(svgPainter, horzRes, vertRes);
        DrawAxes(surface, m, flow.view);
        DrawSingularitySymbols(surface, m.table, flow.view);
    }
    std::string writeError;
    bool written = false;
    if (svg) {
        written = svgPainter.end();
        if (!written)
            writeError = "Cannot write " + outputPath + ": the SVG picture could not be finished";
        else
            written = WriteOutputFile(outputPath, AsBytes(svgBytes), writeError);
    } else {
        written = WritePng(image, outputPath, writeError);
    }
    if (!written) {
        std::fprintf(stderr, "velkora render: %s\n", OneLine(writeError).c_str());
        return ExitCannotOpen;
    }

    JsonWriter j;
    j.beginObject().key("picture").value(picture).key("completed").value(completed);
    if (HasScaleRange(kind) && scale.updates > 0)
        j.key("scale")
            .beginObject()
            .key("low")
            .value(scale.range.low)
            .key("high")
            .value(scale.range.high)
            .endObject();
    if (options.repeatGiven) j.key("ms").value(MedianMilliseconds(pictureMs));
    j.endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
