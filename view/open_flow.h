// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "model/flow_model.h"
#include "model/workfile.h"
#include "platform/messages.h"
#include "platform/status_sink.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief Opens a workfile as "Open..." does once its dialog has chosen the path: reads it, refits the view
/// to the file's bounds for a plot window of clientWidth x clientHeight pixels (even when they equal the
/// current ones), and tells the user what went wrong: "Unknown File Type ..." for a file that is not a
/// workfile, "Too many Singularities." when only the first 160 records fit. A file that cannot be opened
/// is reported by no message here and, like one that is not a workfile, changes nothing. The window and
/// the command line share this step; the window then shows the uniform flow, clears the modified flag and
/// redraws.
[[nodiscard]] WorkfileRead OpenFlow(const std::string& path, FlowModel& model, ViewTransform& view,
                                    int clientWidth, int clientHeight, StatusSink& status,
                                    Messages& messages);

} // namespace velkora
