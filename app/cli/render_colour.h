#pragma once

#include <string>
#include <string_view>

#include "visual/picture_context.h"

namespace velkora::cli {

/// \brief What `velkora render` hands to a colour picture beyond the drawing context.
struct ColourRenderOptions {
    std::string palettePath; ///< empty: the default palette (`defaultPal` of the settings, else the
                             ///< distribution's PAL/SYSTEM.PAL beside the program)
};

/// \brief What a colour picture reports back for the JSON output.
struct ColourRenderOutcome {
    bool completed = false;
    bool hasScale = false; ///< the colour maps hand their range to the colour scale
    double low = 0.0;
    double high = 0.0;
    std::string error;       ///< set when the picture could not be drawn (for example an unreadable palette)
    std::string paletteName; ///< the palette file the picture was painted with
};

/// \brief True for the pictures drawn from the palette: phi, psi, pressure and bands.
[[nodiscard]] bool IsColourPicture(std::string_view name);

/// \brief Draws the colour picture `name` as "Go" does (null pen selected, palette loaded); returns false
/// with outcome.error set when it cannot.
[[nodiscard]] bool DrawColourPicture(std::string_view name, PictureContext& ctx,
                                     const ColourRenderOptions& options, ColourRenderOutcome& outcome);

} // namespace velkora::cli
