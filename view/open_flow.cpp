// SPDX-License-Identifier: MIT
#include "view/open_flow.h"

#include "platform/string_table.h"

namespace velkora {

// Loads a workfile into the model, then fits the view to the bounds read from it, and hands the
// reader's result back unchanged so the caller can tell the outcomes apart.
WorkfileRead OpenFlow(const std::string& path, FlowModel& model, ViewTransform& view, int clientWidth,
                      int clientHeight, StatusSink& status, Messages& messages) {
    // The file's bounds wait here, apart from model.bounds, and reach FitView only once the result
    // counts as loaded.
    ViewBounds fileBounds;
    const WorkfileRead result = ReadWorkfileBinary(path, model, fileBounds, status);
    if (result == WorkfileRead::NotWorkfile) {
        messages.Show(MessageOwner::MainWindow, LoadString(StringId::UnknownFileType), ProductCaption,
                      MessageIcon::Information, MessageButtons::Ok);
    }
    if (!WorkfileLoaded(result)) return result;

    // The view mapping follows the loaded bounds.
    FitView(view, model.bounds, clientWidth, clientHeight, fileBounds.xmin, fileBounds.ymin, fileBounds.xmax,
            fileBounds.ymax);
    if (result == WorkfileRead::LoadedTooMany) {
        messages.Show(MessageOwner::MainWindow, LoadString(StringId::TooManySingularities), ProductCaption,
                      MessageIcon::Information, MessageButtons::Ok);
    }
    return result;
}

} // namespace velkora
