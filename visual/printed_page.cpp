// SPDX-License-Identifier: MIT
#include "visual/printed_page.h"

#include <cmath>

#include "palette/scale_range.h"
#include "platform/c_number_format.h"
#include "view/plot_painter.h"

namespace velkora {

namespace {

// Composes a flow's printed document: a plot area P, its frame, and legend texts that may run on
// to further pages. PrintedLegend gives each text its page and position, and both the page count
// and the drawing read that one list. DrawPrintedPages writes the first page's texts, puts the
// picture into P, frames it, then begins further pages through the hooks. The list must stay in
// page order, because pages are only begun going forward.
constexpr int LegendLineStep = 30;
constexpr int FirstSingularityLine = 440;

char KindLetter(std::int16_t kind) {
    switch (kind) {
    case Source:
        return 'S';
    case Vortex:
        return 'V';
    case Dipole:
        return 'D';
    default:
        // A kind a foreign file brings has no letter; a question mark keeps its line readable.
        return '?';
    }
}

/// Singularity lines that fit on the first page: they must end above the "File:" line at H - 320.
int LinesOnFirstPage(int pageHeight) {
    // On a page 3300 pixels high the room is 2540, enough for 84 lines: the last starts at 2930
    // and its step ends at 2960, above 2980.
    const int room = pageHeight - 320 - FirstSingularityLine;
    return room < LegendLineStep ? 0 : room / LegendLineStep;
}

/// Singularity lines of a continuation page, from y = 300 down to the bottom edge of P.
int LinesOnLaterPage(int pageHeight) {
    const int room = pageHeight - 600;
    // At least one line even on a very short page, because PrintedLegend divides by this count.
    return room < LegendLineStep ? 1 : room / LegendLineStep;
}

/// A scale range nobody shows: a printed page has no colour scale beside it.
class DiscardScale final : public ScaleRangeSink {
  public:
    void SetScaleRange(double, double) override {}
};

} // namespace

Font LegendFont() {
    Font f;
    f.face = "Arial";
    f.pixelHeight = 24;
    f.weight = 400;
    return f;
}

PixelRect PrintedPlotArea(int pageWidth, int pageHeight) {
    return PixelRect{300, 300, pageWidth - 600, pageHeight - 300};
}

ViewTransform PageViewTransform(int pageWidth, int pageHeight, const ViewBounds& bounds) {
    ViewTransform t;
    t.left = 300;
    t.top = 300;
    // Holds the right edge of P, not its extent, so adding left and halving gives the middle: for
    // a page 2400 wide, (1800 + 300) / 2 = 1050.
    t.width = static_cast<std::int16_t>(pageWidth - 600);
    t.height = static_cast<std::int16_t>(pageHeight - 300);
    const double dx = bounds.xmax - bounds.xmin;
    const double dy = bounds.ymax - bounds.ymin;
    // W - 900 is the pixel width of P, so at W = 2400 a view 10 units wide gets 150 pixels per
    // unit.
    t.sx = dx != 0.0 && std::isfinite(dx) ? (pageWidth - 900) / dx : 0.0;
    t.sy = dy != 0.0 && std::isfinite(dy) ? (pageHeight - 600) / dy : 0.0;
    t.ox = static_cast<std::int16_t>((t.width + t.left) / 2);
    t.oy = static_cast<std::int16_t>((t.height + t.top) / 2);
    return t;
}

std::vector<LegendText> PrintedLegend(const FlowModel& model, std::string_view fileName, int pageWidth,
                                      int pageHeight) {
    const int W = pageWidth;
    const int H = pageHeight;
    // Twenty pixels to the right of P's right edge, W - 600.
    const int column = W - 580;
    std::vector<LegendText> out;
    out.push_back({0, 100, H - 100, std::string(PrintIdentification)});
    out.push_back({0, column, H - 320, FormatC("File: %s", std::string(fileName).c_str())});
    out.push_back(
        {0, 300, H - 290,
         FormatC("UNIFORM FLOW: Velocity = %.2lf, Angle = %.2lf", model.uniform.speed, model.uniform.angle)});
    out.push_back({0, column, 300, "S = Source"});
    out.push_back({0, column, 330, "V = Vortex"});
    out.push_back({0, column, 360, "D = Dipole"});
    out.push_back({0, column, 390, "I = Intensity"});
    const int first = LinesOnFirstPage(H);
    const int later = LinesOnLaterPage(H);
    for (int i = 0; i < model.table.count; ++i) {
        const Singularity& s = model.table[i];
        LegendText line;
        line.x = column;
        if (i < first) {
            line.y = FirstSingularityLine + LegendLineStep * i;
        } else {
            line.page = 1 + (i - first) / later;
            line.y = 300 + LegendLineStep * ((i - first) % later);
        }
        line.text =
            FormatC("%c @(X:% 7.2lf, Y:% 7.2lf) I:% 7.4lf", KindLetter(s.kind), s.x, s.y, s.intensity);
        out.push_back(std::move(line));
    }
    return out;
}

// Lays out the whole legend so that the count cannot drift from what is drawn; the file name has
// no influence on the pages.
int PrintedPageCount(const FlowModel& model, int pageWidth, int pageHeight) {
    int pages = 1;
    for (const LegendText& t : PrintedLegend(model, "", pageWidth, pageHeight))
        pages = std::max(pages, t.page + 1);
    return pages;
}

PrintedPageResult DrawPrintedPages(Surface& page, FlowLineKind kind, const FlowModel& model,
                                   std::string_view fileName, const ColorPalette& palette, EscapePoll& escape,
                                   const PrintedPageHooks& hooks) {
    PrintedPageResult result;
    const int W = page.horzRes();
    const int H = page.vertRes();
    const PixelRect area = PrintedPlotArea(W, H);
    const ViewTransform view = PageViewTransform(W, H, model.bounds);
    const std::vector<LegendText> legend = PrintedLegend(model, fileName, W, H);

    const Font previousFont = page.selectFont(LegendFont());
    const TextAlign previousAlign = page.setTextAlign(TextAlign{});
    const ColorRef previousText = page.setTextColor(0x000000);
    const BackgroundMode previousMode = page.setBackgroundMode(BackgroundMode::Transparent);
    for (const LegendText& t : legend)
        if (t.page == 0) page.textOut(t.x, t.y, t.text);

    // Set only after the first page's texts are out: they lie outside P and would be cut away.
    page.setClipRect(area);
    if (kind == FlowLineKind::Trajectories || kind == FlowLineKind::SpeedVectors) {
        if (hooks.beforeRedraw) hooks.beforeRedraw();
        PictureContext ctx{model, view, page, escape};
        DiscardScale scale;
        {
            // The inner block limits the null pen to the flow picture, so that
            // FinishPrintedPicture does not run with it.
            const ScopedPen nullPen(page, Pen::Null());
            result.picture = DrawFlowPicture(kind, ctx, palette, scale);
        }
        FinishPrintedPicture(page, model, view);
        if (hooks.overPicture) hooks.overPicture(page, view);
        if (hooks.afterRedraw) hooks.afterRedraw();
    } else if (!hooks.stretchPicture || !hooks.stretchPicture(area)) {
        // A hook that was not supplied counts as a failure too; the frame and the legend still
        // follow.
        result.stretchFailed = true;
    }
    page.clearClip();

    // The frame: one black pixel wide, just inside P's edges.
    page.fillRect(PixelRect{area.left, area.top, area.right, area.top + 1}, 0x000000);
    page.fillRect(PixelRect{area.left, area.bottom - 1, area.right, area.bottom}, 0x000000);
    page.fillRect(PixelRect{area.left, area.top, area.left + 1, area.bottom}, 0x000000);
    page.fillRect(PixelRect{area.right - 1, area.top, area.right, area.bottom}, 0x000000);

    int current = 0;
    for (const LegendText& t : legend) {
        if (t.page == 0) continue;
        while (current < t.page) {
            if (!hooks.newPage || !hooks.newPage()) {
                // Marks a refused page, which also ends the outer loop: the remaining lines are
                // dropped and result.pages counts only pages begun.
                current = -1;
                break;
            }
            ++current;
            ++result.pages;
        }
        if (current < 0) break;
        page.textOut(t.x, t.y, t.text);
    }

    // These settings are put back by hand, so an early return added above would leave the legend's
    // font and colours on the surface.
    page.setBackgroundMode(previousMode);
    page.setTextColor(previousText);
    page.setTextAlign(previousAlign);
    page.selectFont(previousFont);
    return result;
}

} // namespace velkora
