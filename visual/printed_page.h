// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "platform/escape_poll.h"
#include "platform/surface.h"
#include "view/view_transform.h"
#include "visual/flow_picture.h"

namespace velkora {

/// \brief The line that names the product and its version at the foot of a printed page.
inline constexpr std::string_view PrintIdentification =
    "Velkora Version 1.1 - two-dimensional potential flow";

/// \brief The legend's font: Arial, 24 pixels high, normal weight.
[[nodiscard]] Font LegendFont();

/// \brief The plot area P of a page W x H device pixels: from (300, 300) to (W - 600, H - 300).
[[nodiscard]] PixelRect PrintedPlotArea(int pageWidth, int pageHeight);

/// \brief The view mapping of the page: left and top 300, width and height holding the right and bottom
/// edges of P, sx = (W - 900) / (Xmax - Xmin), sy = (H - 600) / (Ymax - Ymin) and the world origin in the
/// middle of P. Equal bounds give a scale of 0 rather than an infinite one.
[[nodiscard]] ViewTransform PageViewTransform(int pageWidth, int pageHeight, const ViewBounds& bounds);

/// \brief One legend text with its top-left corner in page pixels and the page (0 first) it goes on.
struct LegendText {
    int page = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

/// \brief The legend of a page of W x H pixels: identification, file, uniform flow, the key of the kind
/// letters and one line per singularity at 440 + 30 i. The singularity lines stop above the "File:" line
/// and go on in the same column of further pages, from y = 300 down to H - 300, so that none is lost on
/// a full table.
[[nodiscard]] std::vector<LegendText> PrintedLegend(const FlowModel& model, std::string_view fileName,
                                                    int pageWidth, int pageHeight);

/// \brief How many pages the legend of `model` needs on a page W x H pixels (1 at least).
[[nodiscard]] int PrintedPageCount(const FlowModel& model, int pageWidth, int pageHeight);

/// \brief What a printing back end lends to the page composition.
struct PrintedPageHooks {
    /// Stretches the colour picture onto the given box of the current page; false when that failed.
    std::function<bool(const PixelRect& box)> stretchPicture;
    /// Ends the current page and starts the next; false when the device refused it.
    std::function<bool()> newPage;
    /// Draws over a picture drawn again on the page, through the page's mapping and still clipped to P
    /// (what the window shows over its picture, such as marks of an analysis).
    std::function<void(Surface& page, const ViewTransform& pageView)> overPicture;
    /// Called before and after a picture is drawn again on the page (status line, cursor).
    std::function<void()> beforeRedraw;
    std::function<void()> afterRedraw;
};

/// \brief What a composed document came to.
struct PrintedPageResult {
    PictureResult picture = PictureResult::Completed; ///< how the re-drawn picture ended
    int pages = 1;                                    ///< pages begun
    bool stretchFailed = false;                       ///< the colour picture could not be put on P
};

/// \brief Composes the printed document on `page` (already begun, W x H its device size): the legend,
/// then, clipped to P, the trajectories or speed vectors drawn again through the page's view mapping with
/// axes and symbols, or the colour picture stretched onto P by the hooks; then a one-pixel black frame
/// around P; then further pages with the singularity lines that did not fit. Escape stops only the
/// re-drawn picture: the page is still framed and the legend completed.
[[nodiscard]] PrintedPageResult DrawPrintedPages(Surface& page, FlowLineKind kind, const FlowModel& model,
                                                 std::string_view fileName, const ColorPalette& palette,
                                                 EscapePoll& escape, const PrintedPageHooks& hooks);

} // namespace velkora
