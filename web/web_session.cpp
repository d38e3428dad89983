// SPDX-License-Identifier: MIT
// The page's entry points: one flow, its view and palette, and the plot's RGBA pixels, driven from
// JavaScript through plain C functions. Every picture, tool and file format is the core's own; this file
// only moves bytes and numbers across and keeps the state the desktop's windows keep.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "analysis/circulation.h"
#include "analysis/contour_drag.h"
#include "analysis/graph_mode.h"
#include "analysis/stagnation_marks.h"
#include "analysis/tool_mode.h"
#include "bench/bench_flows.h"
#include "model/workfile.h"
#include "palette/colour_scale.h"
#include "palette/palette_file.h"
#include "platform/messages.h"
#include "platform/status_sink.h"
#include "platform/string_table.h"
#include "view/open_flow.h"
#include "view/plot_painter.h"
#include "view/view_navigation.h"
#include "visual/flow_picture.h"
#include "web/rgba_surface.h"

// The worker that draws long pictures shows how far it got: the page's hook receives the pixels so far.
EM_JS(void, vk_report_progress, (), {
    if (Module.onProgress) Module.onProgress();
});

namespace velkora::web {
namespace {

/// Keeps the first message a routine shows, for the page to put in its message line.
class KeptMessages final : public Messages {
  public:
    MessageResult Show(MessageOwner, std::string_view text, std::string_view, MessageIcon,
                       MessageButtons) override {
        if (text_.empty()) text_ = std::string(text);
        return MessageResult::Ok;
    }
    std::string text_;
};

/// A picture in the page's worker never sees a key: the page stops it by ending the worker. Every few
/// thousand polls it hands the pixels drawn so far to the page, at most about seven times a second.
class ProgressEscapePoll final : public EscapePoll {
  public:
    [[nodiscard]] bool escapePressed() override {
        if (++polls_ % 1024 == 0) {
            const double now = emscripten_get_now();
            if (now - last_ > 150.0) {
                last_ = now;
                vk_report_progress();
            }
        }
        return false;
    }

  private:
    long polls_ = 0;
    double last_ = emscripten_get_now();
};

struct Session {
    FlowModel model;
    ViewTransform view;
    PaletteState palette;
    int width = 900;
    int height = 600;
    int horzRes = 900;
    int vertRes = 600;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> scalePixels;
    std::vector<TextItem> texts;
    std::vector<TextItem> scaleTexts;
    std::vector<std::uint8_t> input;
    std::vector<std::uint8_t> output;
    std::string message;
    std::string json;
    ScaleRangeStore scale;
    ContourDrag contour;
    double circulation = 0.0;
    StagnationPointCache stagnation;
};

Session& S() {
    static Session session;
    return session;
}

/// Runs `draw` on the plot's pixels; texts it draws join those already on the plot.
template <typename Draw> void OnPlot(Draw draw) {
    Session& s = S();
    RgbaSurface surface(s.pixels, s.width, s.height, s.horzRes, s.vertRes);
    draw(surface);
    s.texts.insert(s.texts.end(), surface.texts().begin(), surface.texts().end());
}

void JsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

const char* TextsJson(const std::vector<TextItem>& texts) {
    std::string& j = S().json;
    j = "[";
    for (const TextItem& t : texts) {
        if (j.size() > 1) j += ',';
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "{\"x\":%d,\"y\":%d,\"height\":%d,\"weight\":%d,\"escapement\":%d,\"h\":%d,\"v\":%d,"
                      "\"color\":%u,\"opaque\":%s,\"background\":%u,\"clip\":%s,\"face\":",
                      t.x, t.y, t.font.pixelHeight, t.font.weight, t.font.escapement,
                      static_cast<int>(t.align.h), static_cast<int>(t.align.v), t.color,
                      t.opaque ? "true" : "false", t.background, t.clipped ? "true" : "false");
        j += buf;
        JsonString(j, t.font.face);
        std::snprintf(buf, sizeof buf, ",\"box\":[%d,%d,%d,%d],\"text\":", t.clip.left, t.clip.top,
                      t.clip.right, t.clip.bottom);
        j += buf;
        JsonString(j, t.text);
        j += '}';
    }
    j += ']';
    return j.c_str();
}

bool WriteScratchFile(const char* path, std::size_t length) {
    Session& s = S();
    if (length > s.input.size()) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool ok = std::fwrite(s.input.data(), 1, length, f) == length;
    return std::fclose(f) == 0 && ok;
}

void Refit() {
    Session& s = S();
    const ViewBounds b = s.model.bounds;
    FitView(s.view, s.model.bounds, s.width, s.height, b.xmin, b.ymin, b.xmax, b.ymax);
}

} // namespace
} // namespace velkora::web

using namespace velkora;
using namespace velkora::web;

extern "C" {

/// A buffer of `length` bytes for the page to fill before vk_open or vk_load_palette.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vk_input(int length) {
    S().input.assign(static_cast<std::size_t>(std::max(length, 0)), 0);
    return S().input.data();
}

EMSCRIPTEN_KEEPALIVE const char* vk_message() {
    return S().message.c_str();
}

/// The largest plot and device side: a plot's RGBA bytes must fit the 32-bit address space with room to
/// spare.
constexpr int LargestSide = 8192;

/// The plot's size and the device size the pictures see; the view is fitted to the flow's bounds again.
/// Refuses (0, with a message) sizes outside 1 .. 8192 pixels a side, keeping the plot as it was.
EMSCRIPTEN_KEEPALIVE int vk_resize(int width, int height, int horzRes, int vertRes) {
    Session& s = S();
    for (const int side : {width, height, horzRes, vertRes}) {
        if (side < 1 || side > LargestSide) {
            s.message = "The plot and the device must be from 1 to " + std::to_string(LargestSide) +
                        " pixels a side, not " + std::to_string(side) + ".";
            return 0;
        }
    }
    s.width = width;
    s.height = height;
    s.horzRes = horzRes;
    s.vertRes = vertRes;
    s.pixels.assign(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4, 0xFF);
    s.texts.clear();
    Refit();
    return 1;
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* vk_pixels() {
    return S().pixels.data();
}

/// Opens the workfile bytes in the input buffer as "Open..." does: 0 loaded, 1 loaded but only the first
/// 160 records, 2 not a workfile, 3 unreadable. Anything but 0 leaves its message in vk_message.
EMSCRIPTEN_KEEPALIVE int vk_open(int length) {
    Session& s = S();
    s.message.clear();
    constexpr const char* Path = "/tmp/opened.xyb";
    if (!WriteScratchFile(Path, static_cast<std::size_t>(length))) return 3;
    KeptMessages messages;
    NullStatusSink status;
    FlowModel opened = s.model;
    ViewTransform view = s.view;
    const WorkfileRead r = OpenFlow(Path, opened, view, s.width, s.height, status, messages);
    std::remove(Path);
    s.message = messages.text_;
    switch (r) {
    case WorkfileRead::Loaded:
        s.model = opened;
        s.view = view;
        return 0;
    case WorkfileRead::LoadedTooMany:
        s.model = opened;
        s.view = view;
        return 1;
    case WorkfileRead::NotWorkfile:
        return 2;
    case WorkfileRead::CannotOpen:
        break;
    }
    return 3;
}

/// The flow as workfile bytes, the desktop's writer's own; vk_output then points at them.
EMSCRIPTEN_KEEPALIVE int vk_encode() {
    S().output = EncodeWorkfile(S().model);
    return static_cast<int>(S().output.size());
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* vk_output() {
    return S().output.data();
}

/// Reads palette bytes from the input buffer: 0 read, 1 short (what was read is in use, as on the
/// desktop), 2 unreadable; a message for 1 and 2.
EMSCRIPTEN_KEEPALIVE int vk_load_palette(int length) {
    Session& s = S();
    s.message.clear();
    constexpr const char* Path = "/tmp/palette.pal";
    if (!WriteScratchFile(Path, static_cast<std::size_t>(length))) {
        s.message = std::string(PaletteOpenError);
        return 2;
    }
    const PaletteFileStatus r = ReadPaletteFile(Path, s.palette.colors);
    std::remove(Path);
    switch (r) {
    case PaletteFileStatus::Ok:
        return 0;
    case PaletteFileStatus::Short:
        s.message = std::string(PaletteLoadReadError);
        return 1;
    default:
        s.message = std::string(PaletteOpenError);
        return 2;
    }
}

/// A plot window repainted without a retained picture: background, axes and symbols.
EMSCRIPTEN_KEEPALIVE void vk_repaint() {
    Session& s = S();
    s.texts.clear();
    OnPlot([&](RgbaSurface& surface) {
        surface.clearWhite();
        DrawAxes(surface, s.model, s.view);
        DrawSingularitySymbols(surface, s.model.table, s.view);
    });
}

/// "Go" for picture 1-6 on a fresh plot, as `velkora render` draws it: 0 completed, 1 stopped, 2 nothing
/// to do (message), -1 no such picture. `progress` lets the page see the picture grow.
EMSCRIPTEN_KEEPALIVE int vk_go(int picture, int progress) {
    Session& s = S();
    s.message.clear();
    const auto kind = FlowLineKindFromNumber(picture);
    if (!kind) return -1;
    vk_repaint();
    if (IsFlowEmpty(s.model)) {
        s.message = std::string(LoadString(StringId::NothingToDo));
        return 2;
    }
    s.scale = ScaleRangeStore{};
    PictureResult result = PictureResult::Completed;
    OnPlot([&](RgbaSurface& surface) {
        NeverEscape never;
        ProgressEscapePoll reporting;
        EscapePoll& escape = progress != 0 ? static_cast<EscapePoll&>(reporting) : never;
        PictureContext ctx{s.model, s.view, surface, escape};
        result = DrawGoPicture(*kind, ctx, s.palette.colors, s.scale);
    });
    return Completed(result) ? 0 : 1;
}

/// The range of the last completed colour map, and whether there is one.
EMSCRIPTEN_KEEPALIVE int vk_scale_valid() {
    return S().scale.updates > 0 ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double vk_scale_low() {
    return S().scale.range.low;
}
EMSCRIPTEN_KEEPALIVE double vk_scale_high() {
    return S().scale.range.high;
}
/// The page keeps the range of a picture its worker drew.
EMSCRIPTEN_KEEPALIVE void vk_set_scale(double low, double high) {
    S().scale.SetScaleRange(low, high);
}

/// A particle path (square 0) or a flow square (square 1) from a plot pixel, then the axes and, with the
/// null pen, the symbols, as the emission tools leave the plot.
EMSCRIPTEN_KEEPALIVE void vk_emit(int px, int py, int square) {
    Session& s = S();
    if (IsFlowEmpty(s.model)) return;
    const double x = WindowToWorldX(s.view, px);
    const double y = WindowToWorldY(s.view, py);
    OnPlot([&](RgbaSurface& surface) {
        NeverEscape never;
        PictureContext ctx{s.model, s.view, surface, never};
        (void)(square != 0 ? DrawFlowSquare(ctx, x, y) : DrawParticlePath(ctx, x, y));
        DrawAxes(surface, s.model, s.view);
        const ScopedPen nullPen(surface, Pen::Null());
        DrawSingularitySymbols(surface, s.model.table, s.view);
    });
}

/// The stagnation points of the flow in view, marked on the plot; returns how many.
EMSCRIPTEN_KEEPALIVE int vk_stagnation() {
    Session& s = S();
    const auto& points = s.stagnation.pointsFor(s.model);
    OnPlot([&](RgbaSurface& surface) { DrawStagnationMarks(surface, points, s.view); });
    return static_cast<int>(points.size());
}

/// The circulation and graph tools' drag: press, move (rubber band) and release.
EMSCRIPTEN_KEEPALIVE void vk_contour_begin(int px, int py) {
    BeginContourDrag(S().contour, PixelPoint{px, py});
}
EMSCRIPTEN_KEEPALIVE void vk_contour_move(int px, int py, int tool, int shape) {
    Session& s = S();
    OnPlot([&](RgbaSurface& surface) {
        MoveContourDrag(s.contour, PixelPoint{px, py}, surface, static_cast<std::int16_t>(tool),
                        static_cast<std::int16_t>(shape));
    });
}
/// Ends the drag: 0 nothing, 1 a circulation (vk_circulation, and its message), 2 a graph drawn.
EMSCRIPTEN_KEEPALIVE int vk_contour_end(int tool, int shape, int points, int picture) {
    Session& s = S();
    s.message.clear();
    KeptMessages messages;
    ContourOutcome outcome;
    OnPlot([&](RgbaSurface& surface) {
        NeverEscape never;
        PictureContext picture_ctx{s.model, s.view, surface, never};
        ContourToolContext ctx{picture_ctx,
                               messages,
                               static_cast<std::int16_t>(tool),
                               static_cast<std::int16_t>(shape),
                               static_cast<std::int32_t>(points),
                               FlowLineKindFromNumber(picture).value_or(FlowLineKind::Trajectories),
                               {}};
        outcome = FinishContour(s.contour, ctx);
    });
    s.message = messages.text_;
    s.circulation = outcome.circulation;
    switch (outcome.kind) {
    case ContourOutcome::Kind::Circulation:
        return 1;
    case ContourOutcome::Kind::Graph:
        return 2;
    case ContourOutcome::Kind::Nothing:
        break;
    }
    return 0;
}
EMSCRIPTEN_KEEPALIVE double vk_circulation() {
    return S().circulation;
}

/// The texts drawn on the plot (0) or the colour scale (1) since their last clearing, as JSON.
EMSCRIPTEN_KEEPALIVE const char* vk_texts(int which) {
    return TextsJson(which == 1 ? S().scaleTexts : S().texts);
}
EMSCRIPTEN_KEEPALIVE void vk_clear_texts() {
    S().texts.clear();
}

/// The colour scale of the current palette and range in a strip of width x height pixels.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vk_paint_scale(int width, int height) {
    Session& s = S();
    width = std::max(width, 1);
    height = std::max(height, 1);
    RgbaSurface surface(s.scalePixels, width, height, s.horzRes, s.vertRes);
    surface.clearWhite();
    PaintColourScale(surface, width, height, s.palette.colors, s.scale.range);
    s.scaleTexts = surface.texts();
    return s.scalePixels.data();
}

// ------------------------------------------------------------------ the singularity table
EMSCRIPTEN_KEEPALIVE int vk_count() {
    return S().model.table.count;
}
/// Field 0 kind (301-303), 1 x, 2 y, 3 intensity of record i.
EMSCRIPTEN_KEEPALIVE double vk_get(int i, int field) {
    const SingularityTable& t = S().model.table;
    if (i < 0 || i >= t.count) return std::numeric_limits<double>::quiet_NaN();
    const Singularity& r = t[i];
    switch (field) {
    case 0:
        return r.kind;
    case 1:
        return r.x;
    case 2:
        return r.y;
    default:
        return r.intensity;
    }
}
EMSCRIPTEN_KEEPALIVE int vk_set(int i, int kind, double x, double y, double intensity) {
    SingularityTable& t = S().model.table;
    if (i < 0 || i >= t.count || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(intensity))
        return 0;
    t[i].kind = static_cast<std::int16_t>(kind);
    t[i].x = x;
    t[i].y = y;
    t[i].intensity = intensity;
    S().model.flowModified = 1;
    return 1;
}
/// Appends a record; its index, or -1 with "Too many Singularities." when the table is full.
EMSCRIPTEN_KEEPALIVE int vk_add(int kind, double x, double y, double intensity) {
    Session& s = S();
    s.message.clear();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(intensity)) return -1;
    if (AppendSingularity(s.model.table, static_cast<std::int16_t>(kind), x, y, intensity) ==
        AppendResult::TableFull) {
        s.message = std::string(LoadString(StringId::TooManySingularities));
        return -1;
    }
    s.model.flowModified = 1;
    return s.model.table.count - 1;
}
/// Inserts at a plot pixel as the insert tool does (a point on an axis is nudged off the branch cut).
EMSCRIPTEN_KEEPALIVE int vk_insert_at(int px, int py, int kind, double intensity) {
    Session& s = S();
    double x = WindowToWorldX(s.view, px);
    double y = WindowToWorldY(s.view, py);
    if (x == 0.0) x = 0.0001;
    if (y == 0.0) y = 0.0001;
    return vk_add(kind, x, y, intensity);
}
EMSCRIPTEN_KEEPALIVE void vk_remove(int i) {
    RemoveSingularity(S().model.table, i);
    S().model.flowModified = 1;
}
/// The record the move and delete tools pick at a plot pixel, or -1.
EMSCRIPTEN_KEEPALIVE int vk_find(int px, int py) {
    Session& s = S();
    const ViewBounds& b = s.model.bounds;
    return FindSingularityAt(s.model.table, WindowToWorldX(s.view, px), WindowToWorldY(s.view, py), b.xmin,
                             b.xmax, b.ymin, b.ymax);
}
/// Moves record i to the world point under a plot pixel.
EMSCRIPTEN_KEEPALIVE void vk_move_to(int i, int px, int py) {
    Session& s = S();
    if (i < 0 || i >= s.model.table.count) return;
    s.model.table[i].x = WindowToWorldX(s.view, px);
    s.model.table[i].y = WindowToWorldY(s.view, py);
    s.model.flowModified = 1;
}

/// The plot pixel of record i, column (axis 0) or row (axis 1).
EMSCRIPTEN_KEEPALIVE int vk_pixel(int i, int axis) {
    Session& s = S();
    if (i < 0 || i >= s.model.table.count) return 0;
    return axis == 0 ? WorldToWindowX(s.view, s.model.table[i].x)
                     : WorldToWindowY(s.view, s.model.table[i].y);
}

/// The benchmarks' flow of `count` mixed singularities, so that the browser and the desktop programs
/// measure the same pictures.
EMSCRIPTEN_KEEPALIVE void vk_bench_flow(int count) {
    Session& s = S();
    s.model = bench::MixedFlow(std::clamp(count, 0, SingularityCapacity));
    Refit();
}

// ------------------------------------------------------------------ uniform flow and view
EMSCRIPTEN_KEEPALIVE double vk_uniform(int field) {
    return field == 0 ? S().model.uniform.speed : S().model.uniform.angle;
}
EMSCRIPTEN_KEEPALIVE int vk_set_uniform(double speed, double angle) {
    if (!std::isfinite(speed) || !std::isfinite(angle)) return 0;
    S().model.uniform = {speed, angle};
    return 1;
}
/// Bound 0 xmin, 1 ymin, 2 xmax, 3 ymax.
EMSCRIPTEN_KEEPALIVE double vk_bound(int i) {
    const ViewBounds& b = S().model.bounds;
    const double v[] = {b.xmin, b.ymin, b.xmax, b.ymax};
    return v[std::clamp(i, 0, 3)];
}
EMSCRIPTEN_KEEPALIVE double vk_world_x(int px) {
    return WindowToWorldX(S().view, px);
}
EMSCRIPTEN_KEEPALIVE double vk_world_y(int py) {
    return WindowToWorldY(S().view, py);
}
/// Shows the given bounds if the plot can map them: 0 changed, 1 the pixel range would saturate, 2 the
/// values would not be distinct.
EMSCRIPTEN_KEEPALIVE int vk_set_bounds(double xmin, double ymin, double xmax, double ymax) {
    Session& s = S();
    const ViewBounds b{xmin, xmax, ymin, ymax};
    const ViewChangeResult r = CheckViewBounds(b, s.width, s.height);
    if (r != ViewChangeResult::Changed) return r == ViewChangeResult::Saturates ? 1 : 2;
    FitView(s.view, s.model.bounds, s.width, s.height, xmin, ymin, xmax, ymax);
    return 0;
}
/// One or more wheel notches about a plot pixel; the result as vk_set_bounds.
EMSCRIPTEN_KEEPALIVE int vk_zoom(int px, int py, double factor) {
    Session& s = S();
    ViewBounds b;
    const ViewChangeResult r = ZoomBoundsAbout(s.view, s.model.bounds, s.width, s.height, px, py, factor, b);
    if (r != ViewChangeResult::Changed) return r == ViewChangeResult::Saturates ? 1 : 2;
    return vk_set_bounds(b.xmin, b.ymin, b.xmax, b.ymax);
}
/// The picture follows a drag of (dx, dy) pixels.
EMSCRIPTEN_KEEPALIVE int vk_pan(int dx, int dy) {
    Session& s = S();
    ViewBounds b;
    const ViewChangeResult r = PanBounds(s.view, s.model.bounds, dx, dy, b);
    if (r != ViewChangeResult::Changed) return r == ViewChangeResult::Saturates ? 1 : 2;
    return vk_set_bounds(b.xmin, b.ymin, b.xmax, b.ymax);
}

} // extern "C"
