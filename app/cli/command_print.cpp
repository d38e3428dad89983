// SPDX-License-Identifier: MIT
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <cstdio>
#include <optional>

#include "app/cli/cli.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"
#include "app/cli/output_file.h"
#include "app/cli/picture_options.h"
#include "app/cli/render_palette.h"
#include "palette/scale_range.h"
#include "platform/qt/painter_surface.h"
#include "platform/qt/paper_copy.h"
#include "view/plot_painter.h"
#include "visual/flow_picture.h"
#include "visual/printed_page.h"

namespace velkora::cli {

namespace {

constexpr const char* Usage = "usage: velkora print FILE.xyb -o OUT.pdf [--picture "
                              "trajectory|phi|psi|bands|pressure|vectors] [--size WxH]";

/// The plot window's picture for the colour pictures: axes and symbols, then "Go" over them, in a window
/// of the given size on a white background.
QImage ScreenPicture(FlowLineKind kind, const LoadedFlow& flow, const PaletteState& palette, int width,
                     int height, bool& completed) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::white);
    PainterSurface surface(image, width, height);
    NeverEscape escape;
    PictureContext ctx{flow.model, flow.view, surface, escape};
    DrawAxes(surface, flow.model, flow.view);
    DrawSingularitySymbols(surface, flow.model.table, flow.view);
    ScaleRangeStore scale;
    completed = IsFlowEmpty(flow.model) || Completed(DrawGoPicture(kind, ctx, palette.colors, scale));
    return image;
}

} // namespace

int RunPrint(std::span<const std::string> tokens) {
    // The colour pictures are drawn at the size given before they are stretched onto the page: the same
    // bound as a rendered picture.
    PictureOptions options;
    if (const int code = ReadPictureOptions("print", Usage, {}, tokens, options)) return code;
    const std::string& picture = options.pictureName;
    const FlowLineKind kind = options.kind;
    const int width = options.width;
    const int height = options.height;
    const std::string& outputPath = options.output;

    LoadedFlow flow;
    if (const int code = LoadFlow("print", options.input, flow, width, height)) return code;

    // The legend's text needs Qt's font database, which lives in an application object; the offscreen
    // platform gives one without a display.
    std::optional<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "velkora";
        static char* argv[] = {name, nullptr};
        app.emplace(argc, argv);
    }

    const bool redrawn = kind == FlowLineKind::Trajectories || kind == FlowLineKind::SpeedVectors;
    bool completed = true;
    QImage screen;
    if (!redrawn) {
        PaletteState palette;
        std::string paletteError;
        if (!LoadRenderPalette("print", std::string(), palette, paletteError)) {
            std::fprintf(stderr, "velkora print: %s\n", paletteError.c_str());
            return ExitCannotOpen;
        }
        screen = ScreenPicture(kind, flow, palette, width, height, completed);
        if (screen.isNull()) {
            std::fprintf(stderr, "velkora print: no memory for a %dx%d image\n", width, height);
            return ExitCannotOpen;
        }
    }

    // An A4 page in landscape at 300 pixels to the inch, the page the legend's pixel positions suit. The
    // document is made in memory and written like a rendered picture: the file on disk is replaced only
    // once the whole document has arrived, so a failed write leaves an earlier file as it was.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("VELKORA: Printing"));
    writer.setCreator(QStringLiteral("Velkora"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        std::fprintf(stderr, "velkora print: cannot make the page for %s\n", outputPath.c_str());
        return ExitCannotOpen;
    }
    const int W = writer.width();
    const int H = writer.height();
    PrintedPageHooks hooks;
    hooks.stretchPicture = [&](const PixelRect& box) {
        return DrawPaperCopy(painter, QRect(box.left, box.top, box.right - box.left, box.bottom - box.top),
                             screen);
    };
    hooks.newPage = [&] { return writer.newPage(); };
    PrintedPageResult result;
    {
        PainterSurface page(painter, PixelRect{0, 0, W, H}, W, H);
        page.setVectorLines(true);
        NeverEscape escape;
        static const ColorPalette black{};
        result = DrawPrintedPages(page, kind, flow.model, flow.model.currentFileName, black, escape, hooks);
    }
    std::string writeError;
    if (!painter.end()) {
        std::fprintf(stderr, "velkora print: cannot finish the page for %s\n", outputPath.c_str());
        return ExitCannotOpen;
    }
    buffer.close();
    if (!WriteOutputFile(outputPath, AsBytes(pdf), writeError)) {
        std::fprintf(stderr, "velkora print: %s\n", OneLine(writeError).c_str());
        return ExitCannotOpen;
    }
    if (redrawn) completed = Completed(result.picture);

    JsonWriter j;
    j.beginObject()
        .key("picture")
        .value(picture)
        .key("completed")
        .value(completed)
        .key("pages")
        .value(result.pages)
        .endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
