/*
 * Paints one of four colour pictures on the surface of the caller's context and reports what came
 * of it. The name is checked first, then a palette is loaded from the given file or the default
 * place, and only then does drawing begin. A false return means nothing was drawn and the outcome
 * holds the reason. A true return fills in the palette name, whether the drawing completed and the
 * scale range.
 */
#include "app/cli/render_colour.h"

#include "app/cli/loaded_flow.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "palette/palette_file.h"
#include "palette/scale_range.h"
#include "platform/data_dir.h"
#include "platform/settings_file.h"
#include "visual/colour_maps.h"
#include "visual/stream_bands.h"

namespace velkora::cli {

// The match is exact and case-sensitive. DrawColourPicture depends on this list: its last else
// draws bands for whatever name is left, so a name added here needs its own branch there.
bool IsColourPicture(std::string_view name) {
    return name == "phi" || name == "psi" || name == "pressure" || name == "bands";
}

bool DrawColourPicture(std::string_view name, PictureContext& ctx, const ColourRenderOptions& options,
                       ColourRenderOutcome& outcome) {
    if (!IsColourPicture(name)) {
        outcome.error = "unknown colour picture '" + std::string(name) + "'";
        return false;
    }
    PaletteState palette;
    StderrMessages messages;
    if (options.palettePath.empty()) {
        LoadDefaultPalette(palette, SettingsFilePath(), DataDirectory(), messages);
        // Like the simulator, a missing default palette leaves it black; for a rendered picture that is
        // useless, so say so instead.
        if (palette.currentPaletteName.empty()) {
            // StderrMessages has already printed its messages; the first one is reused as the
            // reason.
            outcome.error = messages.first.empty() ? "no default palette" : messages.first;
            return false;
        }
    } else {
        switch (ReadPaletteFile(options.palettePath, palette.colors)) {
        case PaletteFileStatus::Ok:
            break;
        case PaletteFileStatus::Short: // the simulator paints with what it read, after its message
            (void)messages.Show(MessageOwner::None, PaletteLoadReadError, ProductCaption, MessageIcon::Stop,
                                MessageButtons::Ok);
            break;
        default:
            outcome.error = std::string(PaletteOpenError) + " " + options.palettePath;
            return false;
        }
        // ReadPaletteFile receives only the colours, so the name is set here for the outcome.
        palette.currentPaletteName = options.palettePath;
    }
    outcome.paletteName = palette.currentPaletteName;

    ScaleRangeStore scale;
    const ScopedPen pen(ctx.surface, Pen::Null());
    std::int16_t result = 0;
    if (name == "phi")
        result = DrawPhiMap(ctx, palette.colors, scale);
    else if (name == "psi")
        result = DrawPsiMap(ctx, palette.colors, scale);
    else if (name == "pressure")
        result = DrawPressureMap(ctx, palette.colors, scale);
    else
        result = DrawStreamBands(ctx, palette.colors);

    // A drawing that did not complete is still a true return; callers tell it apart by this flag.
    outcome.completed = result == 1;
    // The bands drawing is not handed the scale store. The low and high values are copied
    // regardless and mean something only when hasScale is true.
    outcome.hasScale = name != "bands" && scale.updates > 0;
    outcome.low = scale.range.low;
    outcome.high = scale.range.high;
    return true;
}

} // namespace velkora::cli
