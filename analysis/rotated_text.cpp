#include "analysis/rotated_text.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace velkora {

void DrawRotatedText(Surface& surface, int escapement, int x, int y, const char* format, ...) {
    char text[140];
    std::va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (written < 0) return;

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
