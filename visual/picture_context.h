#pragma once

#include "model/flow_model.h"
#include "platform/escape_poll.h"
#include "platform/surface.h"
#include "view/view_transform.h"

namespace velkora {

/// \brief What every picture routine reads and draws on: the flow, the current view mapping, the surface
/// and the Escape key. The plot window, a printer page, the command line and the tests differ only here.
struct PictureContext {
    const FlowModel& model;
    const ViewTransform& view;
    Surface& surface;
    EscapePoll& escape;
};

} // namespace velkora
