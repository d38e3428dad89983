// SPDX-License-Identifier: MIT
#include "analysis/stagnation_marks.h"

#include <utility>

#include "view/plot_painter.h"

namespace velkora {

namespace {

// Records are compared position by position and with exact equality, so the same singularities in
// another order count as different, and so does a NaN, which never equals itself. Checking the
// counts first keeps both indexes in range.
bool SameRecords(const SingularityTable& a, const SingularityTable& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        if (a[i].kind != b[i].kind || a[i].x != b[i].x || a[i].y != b[i].y ||
            a[i].intensity != b[i].intensity)
            return false;
    }
    return true;
}

} // namespace

void DrawStagnationMarks(Surface& surface, std::span<const StagnationPoint> points,
                         const ViewTransform& view) {
    const int h = MarkSizesFor(surface.horzRes()).symbolHalf;
    // The pen is one pixel wide up to a half size of 4 and two from 5 on.
    const ScopedPen pen(surface, Pen::Solid(StagnationMarkColor, h > 4 ? 2 : 1));
    for (const StagnationPoint& p : points) {
        const int px = WorldToWindowX(view, p.x);
        const int py = WorldToWindowY(view, p.y);
        // A line leaves out its end pixel, so each arm runs one pixel further.
        surface.moveTo(px - h, py - h);
        // With px = 100 and h = 4 the arm starts at 96 and is sent to 105, so the last column
        // painted is 104 and the cross stays centred on 100.
        surface.lineTo(px + h + 1, py + h + 1);
        surface.moveTo(px + h, py - h);
        surface.lineTo(px - h - 1, py + h + 1);
    }
}

const std::vector<StagnationPoint>* StagnationPointCache::find(const FlowModel& model) const {
    const ViewBounds& b = model.bounds;
    // Without the filled_ test, a fresh cache could match a model equal to the default members and
    // report a search that never ran.
    const bool same = filled_ && SameRecords(table_, model.table) && uniform_.speed == model.uniform.speed &&
                      uniform_.angle == model.uniform.angle && bounds_.xmin == b.xmin &&
                      bounds_.xmax == b.xmax && bounds_.ymin == b.ymin && bounds_.ymax == b.ymax &&
                      coreRadius_ == model.coreRadius;
    // A non-null pointer to an empty vector means the search ran and found nothing; only null asks
    // for a new one.
    return same ? &points_ : nullptr;
}

// The model must still be as it was when the points were searched, since its current state becomes
// the key that find compares. Pointers and references handed out earlier refer to points_ itself,
// so they see the new contents.
void StagnationPointCache::store(const FlowModel& model, std::vector<StagnationPoint> points) {
    points_ = std::move(points);
    table_ = model.table;
    uniform_ = model.uniform;
    bounds_ = model.bounds;
    coreRadius_ = model.coreRadius;
    filled_ = true;
}

const std::vector<StagnationPoint>& StagnationPointCache::pointsFor(const FlowModel& model) {
    if (find(model) == nullptr) store(model, FindStagnationPoints(model, model.bounds));
    return points_;
}

} // namespace velkora
