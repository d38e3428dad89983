// SPDX-License-Identifier: MIT
#include "document/flow_snapshot.h"

#include <bit>

#include "document/shell_state.h"

namespace velkora {

namespace {

// Gathers the state a step can take back from the model, view and shell into one snapshot, writes
// it back, and tells whether two snapshots differ. CaptureFlow, RestoreFlow and SameFlow have to
// agree on the fields: one missing from the restore would survive an undo, and one missing from
// the comparison would change unnoticed. Doubles are compared by their bits, so a NaN equals an
// identical NaN, while 0.0 and -0.0 differ.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool Same(const ViewBounds& a, const ViewBounds& b) {
    return Same(a.xmin, b.xmin) && Same(a.xmax, b.xmax) && Same(a.ymin, b.ymin) && Same(a.ymax, b.ymax);
}

bool Same(const ViewTransform& a, const ViewTransform& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height && a.ox == b.ox &&
           a.oy == b.oy && Same(a.sx, b.sx) && Same(a.sy, b.sy);
}

} // namespace

// The list dialog's selection marks are not part of the flow: selecting a row changes nothing to take back.
bool SameTable(const SingularityTable& a, const SingularityTable& b) {
    // Equal counts let one loop bound serve both tables. Slots at or behind the count are not
    // compared, so leftovers there make no difference.
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        const Singularity& p = a[i];
        const Singularity& q = b[i];
        // Records are matched by position, so the same records in another order count as a change.
        if (p.kind != q.kind || !Same(p.x, q.x) || !Same(p.y, q.y) || !Same(p.intensity, q.intensity)) {
            return false;
        }
    }
    return true;
}

// The model's flowModified flag is not taken, so restoring a snapshot leaves it as it stands and
// the caller has to deal with it.
FlowSnapshot CaptureFlow(const FlowModel& model, const ViewTransform& view, const ShellState& shell) {
    FlowSnapshot s;
    s.table = model.table;
    s.uniform = model.uniform;
    s.bounds = model.bounds;
    s.view = view;
    s.plot = model.plot;
    s.drawOptions = model.drawOptions;
    s.drawColors = model.drawColors;
    s.colorBlockSize = model.colorBlockSize;
    s.coreRadius = model.coreRadius;
    s.circulationPointCount = shell.circulationPointCount;
    return s;
}

// Mirrors CaptureFlow field by field. The table goes back whole, so the listSelected marks return
// with it although SameTable ignores them. Refreshing the windows is left to the caller.
void RestoreFlow(const FlowSnapshot& s, FlowModel& model, ViewTransform& view, ShellState& shell) {
    model.table = s.table;
    model.uniform = s.uniform;
    model.bounds = s.bounds;
    view = s.view;
    model.plot = s.plot;
    model.drawOptions = s.drawOptions;
    model.drawColors = s.drawColors;
    model.colorBlockSize = s.colorBlockSize;
    model.coreRadius = s.coreRadius;
    shell.circulationPointCount = s.circulationPointCount;
}

bool SameFlow(const FlowSnapshot& a, const FlowSnapshot& b) {
    // Short names for the long comparison: o and p are the draw options of a and b, c and d their
    // colors.
    const auto& o = a.drawOptions;
    const auto& p = b.drawOptions;
    const auto& c = a.drawColors;
    const auto& d = b.drawColors;
    return SameTable(a.table, b.table) && Same(a.uniform.speed, b.uniform.speed) &&
           Same(a.uniform.angle, b.uniform.angle) && Same(a.bounds, b.bounds) && Same(a.view, b.view) &&
           Same(a.plot.dt, b.plot.dt) && Same(a.plot.dx, b.plot.dx) && Same(a.plot.dy, b.plot.dy) &&
           o.leftToRight == p.leftToRight && o.rightToLeft == p.rightToLeft &&
           o.topToBottom == p.topToBottom && o.bottomToTop == p.bottomToTop &&
           o.aroundSingularity == p.aroundSingularity && c.flowLines == d.flowLines &&
           c.aroundSingularity == d.aroundSingularity && c.particleEmission == d.particleEmission &&
           c.speedVectors == d.speedVectors && c.graph == d.graph &&
           a.colorBlockSize.width == b.colorBlockSize.width &&
           a.colorBlockSize.height == b.colorBlockSize.height && Same(a.coreRadius, b.coreRadius) &&
           a.circulationPointCount == b.circulationPointCount;
}

} // namespace velkora
