// SPDX-License-Identifier: MIT
#pragma once

class QPainter;

namespace velkora {

/// \brief A raised frame: grey right and bottom edges, white left and top edges (end pixels left out).
void DrawRaisedBorder(QPainter& p, int l, int t, int r, int b);

/// \brief A sunken frame of three one-pixel rings (white, light grey, dark grey), as the status panes and
/// colour swatches have.
void DrawSunkenBorder(QPainter& p, int l, int t, int r, int b);

} // namespace velkora
