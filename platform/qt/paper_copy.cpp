// SPDX-License-Identifier: MIT
#include "platform/qt/paper_copy.h"

#include <QPainter>

namespace velkora {

// Asks for lossless image rendering for this one draw call and then puts the painter's earlier
// setting back; a null picture leaves the painter untouched.
bool DrawPaperCopy(QPainter& painter, const QRect& box, const QImage& picture) {
    if (picture.isNull()) return false;
    const bool lossless = painter.testRenderHint(QPainter::LosslessImageRendering);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(box, picture);
    painter.setRenderHint(QPainter::LosslessImageRendering, lossless);
    return true;
}

} // namespace velkora
