#pragma once

#include <QImage>
#include <QRect>

class QPainter;

namespace velkora {

/// \brief The same picture as an 8-bit indexed image when it has at most 256 colours (a colour map of the
/// 256-colour palette with its axes and symbols), pixel for pixel; otherwise, and for an image that is
/// already indexed or two-tone, the image as it is.
[[nodiscard]] QImage ExactIndexedCopy(const QImage& image);

/// \brief Stretches a screen picture onto `box` of a page without loss: the painter is asked for lossless
/// image rendering (a PDF page then embeds the pixels deflated instead of as a JPEG) and the picture goes
/// as its exact indexed copy, which keeps the file small. False for a null picture.
bool DrawPaperCopy(QPainter& painter, const QRect& box, const QImage& picture);

} // namespace velkora
