// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSize>
#include <string>

#include "model/flow_model.h"
#include "palette/color_palette.h"
#include "view/view_transform.h"
#include "visual/flow_picture.h"

namespace velkora {

/// \brief What the plot window shows, for File "Export Picture...".
struct ShownPicture {
    const QImage* image = nullptr; ///< the window's visible image
    QSize device;                  ///< HORZRES x VERTRES the pictures saw
    FlowLineKind kind = FlowLineKind::Trajectories;
    bool goPictureShown = false;  ///< a finished "Go" picture is on the window
    bool stagnationMarks = false; ///< the window marks the stagnation points (Options menu)
};

/// \brief Writes the current picture. A name ending in ".svg" (any case) gives an SVG: a traced picture
/// (trajectories, speed vectors) drawn again as paths, or else the window's image under vector axes and
/// symbols, with the stagnation marks as paths on top when the window shows them; any other name gives a
/// PNG of the window's image, marks and all. The picture is made in memory and replaces the file only once
/// whole: false when it could not be written, and an earlier file is then as it was.
[[nodiscard]] bool ExportPicture(const std::string& path, const ShownPicture& shown, const FlowModel& model,
                                 const ViewTransform& view, const ColorPalette& palette);

} // namespace velkora
