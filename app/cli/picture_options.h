// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "visual/flow_picture.h"
#include "visual/rendered_picture.h"

namespace velkora::cli {

/// \brief The picture options a command takes besides the workfile, "-o", "--picture" and "--size".
struct PictureOptionSet {
    bool device = false;    ///< "--device WxH": the screen the colour maps sample
    bool palette = false;   ///< "--palette FILE.pal"
    bool emissions = false; ///< "--emit X,Y" and "--square X,Y", each as often as wanted
    bool repeat = false;    ///< "--repeat N"
};

/// \brief Enough repetitions for a steady median; more only keep the machine busy.
inline constexpr long MaxRepeat = 10000;

/// \brief A picture command's arguments, read and checked.
struct PictureOptions {
    std::string input;  ///< the workfile
    std::string output; ///< the file the picture goes to
    std::string pictureName = "trajectory";
    FlowLineKind kind = FlowLineKind::Trajectories;
    int width = 900; ///< the plot window the picture is drawn in
    int height = 600;
    int horzRes = 900; ///< the device, the window's size unless "--device" says otherwise
    int vertRes = 600;
    std::optional<std::string> palette;   ///< the palette file named, if any
    std::vector<EmissionClick> emissions; ///< the emission clicks in command-line order
    long repeat = 1;
    bool repeatGiven = false;
};

/// \brief Reads the arguments of a command that draws a picture, taking the options of `set` and refusing
/// any other. On a mistake prints "velkora <command>: <why>" on stderr, or the usage when the workfile or
/// the output is missing, and returns the usage exit code; else fills `out` and returns 0. Every picture
/// command refuses the same sizes, pictures and points in the same words.
[[nodiscard]] int ReadPictureOptions(const char* command, const char* usage, const PictureOptionSet& set,
                                     std::span<const std::string> tokens, PictureOptions& out);

} // namespace velkora::cli
