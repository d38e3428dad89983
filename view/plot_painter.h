// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "model/flow_model.h"
#include "platform/surface.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Mark sizes in pixels; a device at least 1000 pixels wide (HORZRES) gets the larger ones so the
/// marks keep their size on printer pages and large screens.
struct MarkSizes {
    int symbolHalf; ///< c: half the side of a symbol
    int innerHalf;  ///< c/2: the white inner mark
    int arrowTip;   ///< s: the axis arrow triangles
};

[[nodiscard]] MarkSizes MarkSizesFor(int horzRes);

/// \brief The 11 x 11 vortex glyph, row 0 at the top: a circle with a centre dot and an arrowhead on its
/// lower right.
[[nodiscard]] bool VortexGlyphCell(int row, int column);

/// \brief The four half-axes from the world origin to 95 % of each bound, each drawn as its arrow tip and
/// then its line, with a black pen; nothing while axisOn is 0.
void DrawAxes(Surface& surface, const FlowModel& model, const ViewTransform& view);

/// \brief Filled black triangles whose tip is the pixel (px, py); the outline uses the current pen.
void DrawAxisArrowRight(Surface& surface, int px, int py);
void DrawAxisArrowLeft(Surface& surface, int px, int py);
void DrawAxisArrowUp(Surface& surface, int px, int py);
void DrawAxisArrowDown(Surface& surface, int px, int py);

/// \brief One symbol per record in table order: sink, source, vortex (glyph mirrored for an intensity of
/// 0 or more, so the two senses of rotation differ) or dipole; kinds a foreign file brings get none.
void DrawSingularitySymbols(Surface& surface, const SingularityTable& table, const ViewTransform& view);

/// \brief A red square with a white centre.
void DrawSourceSymbol(Surface& surface, int px, int py);
/// \brief A green disc with a white centre.
void DrawSinkSymbol(Surface& surface, int px, int py);
/// \brief The vortex glyph in blue pixels, upside down when mirrored.
void DrawVortexSymbol(Surface& surface, int px, int py, bool mirrored);
/// \brief A small upright oval, green on the left and red on the right.
void DrawDipoleSymbol(Surface& surface, int px, int py);
/// \brief The symbol DrawSingularitySymbols would draw for a kind and intensity (none for a foreign kind);
/// the plot window also draws it at the clicked pixel when the user inserts a singularity.
void DrawSymbolFor(Surface& surface, std::int16_t kind, double intensity, int px, int py);

/// \brief What the shell (which owns the plot window's image and its retained copy) lends to the
/// sequences that rebuild the plot window.
struct RetainedPictureAccess {
    bool valid = false;                        ///< the retained picture holds a finished picture
    std::function<void()> copyToWindow;        ///< the retained picture over the whole client area
    std::function<void()> takeFromWindow;      ///< the window's content becomes the retained picture
    std::function<void()> invalidateWithErase; ///< request a repaint of the whole window on background
};

/// \brief A repaint: axes, the retained picture over them when valid, then the symbols.
void RepaintPlot(Surface& window, const FlowModel& model, const ViewTransform& view,
                 const RetainedPictureAccess& retained);
/// \brief The end of "Go" (any picture): axes, symbols, and the window's content becomes the retained
/// picture, which is then valid.
void FinishGoPicture(Surface& window, const FlowModel& model, const ViewTransform& view,
                     RetainedPictureAccess& retained);
/// \brief The end of a particle emission or a flow square: axes (no symbols), then the window's content
/// becomes the retained picture.
void FinishEmission(Surface& window, const FlowModel& model, const ViewTransform& view,
                    RetainedPictureAccess& retained);
/// \brief "Refresh": the retained picture is no longer valid and the whole window is repainted on its
/// background, so it shows the axes and the symbols only.
void RefreshPlot(RetainedPictureAccess& retained);
/// \brief What a printed page gets after its re-run picture: axes, then symbols.
void FinishPrintedPicture(Surface& page, const FlowModel& model, const ViewTransform& view);

} // namespace velkora
