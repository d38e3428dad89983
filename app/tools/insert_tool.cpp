// SPDX-License-Identifier: MIT
#include "app/tools/insert_tool.h"

#include "app/plot_pictures.h"
#include "document/flow_change.h"
#include "platform/string_table.h"

namespace velkora {

// Without Ctrl a press does nothing here; insertion has its own entry point, insertAt.
void InsertPlotTool::press(QPoint p, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ControlModifier) editAt(worldX(p), worldY(p));
}

std::optional<ShellCursorId> InsertPlotTool::cursor() const {
    const FlowModel& model = host_.model();
    // An intensity of exactly 0 counts as positive.
    if (model.currentKind == Source)
        return model.currentIntensity >= 0 ? ShellCursorId::Source : ShellCursorId::Sink;
    // The sign picks the direction: a vortex of intensity -2 gets the clockwise cursor, one of 0
    // the counter-clockwise.
    if (model.currentKind == Vortex)
        return model.currentIntensity >= 0 ? ShellCursorId::VortexCcw : ShellCursorId::VortexCw;
    if (model.currentKind == Dipole) return ShellCursorId::Dipole;
    return std::nullopt;
}

void InsertPlotTool::insertAt(QPoint p) {
    FlowModel& model = host_.model();
    // Tested before anything is drawn, so that a full table leaves no symbol on the window without
    // a singularity behind it.
    if (model.table.full()) {
        if (Messages* messages = host_.services().messages) {
            messages->Show(MessageOwner::MainWindow, LoadString(StringId::TooManySingularities),
                           ProductCaption, MessageIcon::Information, MessageButtons::Ok);
        }
        return;
    }
    // Draws just the new symbol over what the window shows; no repaint is requested here.
    host_.drawOnWindow([&](PictureContext& ctx) {
        DrawSymbolAt(ctx, model.currentKind, model.currentIntensity, p.x(), p.y());
    });
    double x = worldX(p);
    double y = worldY(p);
    // A singularity exactly on an axis would sit on the kernels' branch cut; nudge it off.
    if (x == 0.0) x = 0.0001;
    // Only an exact 0 is moved, and only in the table: the symbol stays at pixel `p`.
    if (y == 0.0) y = 0.0001;
    (void)AppendSingularity(model.table, model.currentKind, x, y, model.currentIntensity);
    // Set before the signal, so that its receivers already find the flow marked as changed.
    model.flowModified = 1;
    host_.flowEdited(FlowChange::Insert, model.currentKind);
}

void InsertPlotTool::editAt(double x, double y) {
    FlowModel& model = host_.model();
    const ViewBounds& b = model.bounds;
    const int i = FindSingularityAt(model.table, x, y, b.xmin, b.xmax, b.ymin, b.ymax);
    if (i < 0) return;
    const auto& edit = host_.services().dialogs.singularityEdit;
    if (!edit) return;
    // A result of 0 means nothing to redraw or announce.
    if (edit(host_.dialogOwner(), i) != 0) {
        host_.invalidate(true);
        model.flowModified = 1;
        // The table may have become shorter while the dialog was open, so the index is tested
        // again before the kind is read.
        if (i < model.table.count) host_.flowEdited(FlowChange::EditSingularity, model.table[i].kind);
    }
}

} // namespace velkora
