// SPDX-License-Identifier: MIT
#include "analysis/rotated_text.h"

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/c_number_format.h"

namespace velkora {

void DrawRotatedText(Surface& surface, int escapement, int x, int y, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The numbers read with a point in every locale, as on the colour scale and the printed page.
    std::string text = FormatCv(format, args);
    va_end(args);
    if (text.size() > 139) text.resize(139);

    Font font;
    font.face = "Arial";
    font.pixelHeight = 14;
    font.weight = 700;
    font.escapement = escapement;
    const Font previous = surface.selectFont(font);
    surface.textOut(x, y, std::string_view(text));
    surface.selectFont(previous);
}

} // namespace velkora
