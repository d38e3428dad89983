// SPDX-License-Identifier: MIT
#include "palette/colour_scale.h"

#include "platform/c_number_format.h"

namespace velkora {

// Draws the legend of a colour map: PaintColourScale saves the surface's text settings, fills and
// labels one band for every sixteenth palette entry and then puts the settings back.
Font StripFont() {
    // A 14-pixel character cell holds a 12-pixel em of Arial, the size the main window's strip shows.
    return Font{"Arial", 12, 400, 0};
}

std::string ColourScaleLabel(int q, const ScaleRange& range) {
    // For a range of 0 to 2, q = 128 gives 128 * 2 / 255, shown as 1.0039.
    return FormatC("%.4lf", q * (range.high - range.low) / 255.0);
}

void PaintColourScale(Surface& surface, int width, int height, const ColorPalette& palette,
                      const ScaleRange& range) {
    const int bandHeight = height / 16;
    if (bandHeight <= 0) return; // bands of height 0 would never reach the bottom
    const ScopedPen pen(surface, Pen::Null());
    const Font previousFont = surface.selectFont(StripFont());
    const BackgroundMode previousMode = surface.setBackgroundMode(BackgroundMode::Transparent);
    const ColorRef previousColour = surface.setTextColor(0x000000);
    const TextAlign previousAlign = surface.setTextAlign(TextAlign{TextHAlign::Left, TextVAlign::Top});

    int q = 0;
    for (int y = 0; y < height; y += bandHeight) {
        // Integer division can leave rows over: at height 410 the bands are 25 high, so a
        // seventeenth pass starts at y = 400 with q = 256, past the palette, and must paint
        // nothing.
        if (q < PaletteSize) {
            const PixelRect band{2, y, width - 2, y + bandHeight + 1};
            surface.fillRect(band, PaletteBrushColor(palette[q]));
            surface.setClipRect(band);
            surface.textOut(2, y, ColourScaleLabel(q, range));
            surface.clearClip();
            q += 16;
        }
    }

    surface.setTextAlign(previousAlign);
    surface.setTextColor(previousColour);
    surface.setBackgroundMode(previousMode);
    surface.selectFont(previousFont);
}

} // namespace velkora
