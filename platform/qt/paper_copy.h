// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace velkora {

/// \brief Stretches a screen picture onto `box` of a page without loss: the painter is asked for lossless
/// image rendering, so a PDF page (Qt prints through PDF on this platform) embeds the pixels deflated
/// instead of as a JPEG. A colour map's large single-coloured runs deflate well, so the file stays small;
/// an 8-bit indexed copy would gain nothing, since the PDF writer expands it to RGB. False for a null
/// picture.
bool DrawPaperCopy(QPainter& painter, const QRect& box, const QImage& picture);

} // namespace velkora
