// SPDX-License-Identifier: MIT
#pragma once

#include "platform/surface.h"

namespace velkora {

/// \brief Writes formatted text at (x, y) in bold 14-pixel Arial whose baseline is turned by `escapement`
/// tenths of a degree counter-clockwise, with the surface's current alignment, colour and background mode.
/// The text is cut to 139 characters; the previous font is selected back afterwards.
void DrawRotatedText(Surface& surface, int escapement, int x, int y, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

} // namespace velkora
