#include "app/cli/render_colour.h"

namespace velkora::cli {

bool IsColourPicture(std::string_view name) {
    return name == "phi" || name == "psi" || name == "pressure" || name == "bands";
}

// The colour maps and stream bands are not part of the program yet: say so instead of drawing nothing.
bool DrawColourPicture(std::string_view name, PictureContext&, const ColourRenderOptions&,
                       ColourRenderOutcome& outcome) {
    outcome.error = "the picture '" + std::string(name) + "' is not available in this build";
    return false;
}

} // namespace velkora::cli
