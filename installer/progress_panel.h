// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace velkora {

/// \brief The progress panel's picture (a notice, an empty track, the marks 0% and 100%) and the thumb
/// that moves along its track, in pixels.
inline constexpr int ProgressPanelWidth = 388;
inline constexpr int ProgressPanelHeight = 88;
inline constexpr int ProgressThumbWidth = 12;
inline constexpr int ProgressThumbHeight = 22;
/// \brief The thumb travels this far from the track's start, 17 pixels into the panel.
inline constexpr int ProgressTrackLength = 350;

/// \brief Where the progress panel, its percentage and its thumb go in a client area.
struct ProgressPanelLayout {
    int left = 0; ///< the panel, centred: width / 2 - 194, height / 2 - 44 (halves truncated)
    int top = 0;
    int percent = 0; ///< copied * 100 / total
    int textX = 0;   ///< the percentage's text at (left + 184, top + 38)
    int textY = 0;
    int thumbX = 0; ///< left + 17 + copied * 350 / total
    int thumbY = 0;
};

/// \brief Lays out the panel for `copied` of `total` bytes. The products are formed in 64 bits, so they
/// do not overflow past 12 MB as 32-bit ones would; a total of 0 (only empty files) counts as done, and
/// more copied than sized (a file that grew meanwhile) stops at the end of the track.
[[nodiscard]] ProgressPanelLayout LayOutProgressPanel(int clientWidth, int clientHeight, std::uint64_t copied,
                                                      std::uint64_t total);

/// \brief The percentage as the panel shows it, format "% d%%": " 42%".
[[nodiscard]] std::string ProgressPercentText(int percent);

} // namespace velkora
