// SPDX-License-Identifier: MIT
#include "installer/progress_panel.h"

#include <algorithm>
#include <cstdio>

namespace velkora {

// Turns the copied and total byte counts into pixel positions and a percentage for the panel; in a
// client area 640 wide, with 50 of 200 bytes copied, left is 126, percent 25 and thumbX 126 + 17 +
// 87 = 230.
ProgressPanelLayout LayOutProgressPanel(int clientWidth, int clientHeight, std::uint64_t copied,
                                        std::uint64_t total) {
    ProgressPanelLayout p;
    p.left = clientWidth / 2 - ProgressPanelWidth / 2;
    p.top = clientHeight / 2 - ProgressPanelHeight / 2;
    const std::uint64_t done = total == 0 ? 1 : std::min(copied, total);
    const std::uint64_t whole = total == 0 ? 1 : total;
    p.percent = static_cast<int>(done * 100 / whole);
    p.textX = p.left + 184;
    p.textY = p.top + 38;
    p.thumbX = p.left + 17 + static_cast<int>(done * ProgressTrackLength / whole);
    p.thumbY = p.top + 38;
    return p;
}

// The blank in the format holds the place of a sign, so 100 gives " 100%"; 16 bytes fit every
// 32-bit int.
std::string ProgressPercentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "% d%%", percent);
    return text;
}

} // namespace velkora
