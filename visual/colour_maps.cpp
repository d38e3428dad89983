// SPDX-License-Identifier: MIT
#include "visual/colour_maps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "palette/palette_index.h"
#include "view/view_transform.h"
#include "visual/field_batch.h"
#include "visual/field_column_pipeline.h"
#include "visual/field_estimates.h"

namespace velkora {

ColourMapGrid ColourMapGridFor(const FlowModel& model, int horzRes, int vertRes) {
    ColourMapGrid g;
    g.blockWidth = std::max<int>(1, model.colorBlockSize.width);
    g.blockHeight = std::max<int>(1, model.colorBlockSize.height);
    const long double fw = 2.0L * g.blockWidth - 1.0L;
    const long double fh = 2.0L * g.blockHeight - 1.0L;
    g.nx = static_cast<double>(horzRes / fw);
    g.ny = static_cast<double>(vertRes / fh);
    const long double width = static_cast<long double>(model.bounds.xmax) - model.bounds.xmin;
    const long double height = static_cast<long double>(model.bounds.ymax) - model.bounds.ymin;
    g.dx = static_cast<double>(width / g.nx);
    g.dy = static_cast<double>(height / g.ny);
    g.rangeDx = static_cast<double>(width / (g.nx / (2.0L * fw)));
    g.rangeDy = static_cast<double>(height / (g.ny / (2.0L * fh)));
    return g;
}

namespace {

/// What distinguishes the three maps.
struct MapRules {
    ScalarField field;
    double startMax;
    double startMin;
    bool pollInRangePass;
    bool skipNearSingularities; ///< keep the unbounded speed at a centre out of the range
    bool relativeToMin;         ///< index from (value - min) rather than from the value itself
};

constexpr MapRules PhiRules{ScalarField::Potential, -1000000.0, 1000000.0, true, false, false};
constexpr MapRules PsiRules{ScalarField::StreamFunction, -10000000.0, 10000000.0, true, false, false};
constexpr MapRules PressureRules{ScalarField::SquaredSpeed, 0.0, 100000.0, false, true, true};

/// How many columns of cells are painted at a time.
constexpr std::size_t CellBlockColumns = 32;

bool NearSingularity(const FlowModel& m, double x, double y, double limit) {
    for (const Singularity& s : m.table) {
        if (s.kind != Source && s.kind != Vortex && s.kind != Dipole) continue;
        const double dx = x - s.x;
        const double dy = y - s.y;
        if (std::sqrt(dx * dx + dy * dy) <= limit) return true;
    }
    return false;
}

/// Selects each cell's brush, changing the surface's brush only when the colour differs from the previous
/// cell's (neighbouring cells mostly share one), and puts the caller's brush back on every way out.
class CellBrush {
  public:
    explicit CellBrush(Surface& s) : surface_(s) {}
    ~CellBrush() {
        if (selected_) surface_.selectBrush(previous_);
    }
    CellBrush(const CellBrush&) = delete;
    CellBrush& operator=(const CellBrush&) = delete;

    void use(ColorRef color) {
        if (selected_ && color == color_) return;
        const Brush replaced = surface_.selectBrush(Brush::Solid(color));
        if (!selected_) previous_ = replaced;
        selected_ = true;
        color_ = color;
    }

  private:
    Surface& surface_;
    Brush previous_;
    ColorRef color_ = 0;
    bool selected_ = false;
};

/// Walks the grid xs x ys column by column, each from the bottom up, handing every sample in drawing order
/// to visit(column, row, value); stops when visit returns false. The values are evaluated ahead of use
/// (see FieldColumnPipeline); the walk itself, and with it every poll and every cell, stays in order.
template <typename Visit>
bool WalkGrid(const FlowModel& m, ScalarField field, FieldGridBuffers& b, Visit&& visit) {
    FieldColumnPipeline pipeline(m, field, b.xs, b.ys, b);
    const std::size_t rows = b.ys.size();
    for (std::size_t c = 0; c < b.xs.size(); ++c) {
        const std::span<const double> values = pipeline.column(c);
        for (std::size_t r = 0; r < rows; ++r) {
            if (!visit(c, r, values[r])) return false;
        }
    }
    return true;
}

/// A colour map's columns estimated, and their cells coloured from the estimates where every value within
/// a cell's bound has the same entry, and from exact values where not: the cells in doubt alone where a
/// point's exact value is the same evaluated alone as in its column (ExactPointsMatchColumns), else the
/// column's.
class EstimatedColours {
  public:
    /// ys must outlive the estimates.
    EstimatedColours(const FlowModel& model, ScalarField field, const ViewBounds& view,
                     std::span<const double> ys)
        : model_(model), field_(field), estimator_(model, field, ys, view), estimates_(ys.size()),
          bounds_(ys.size()) {}

    /// The estimates of column x (the picture polls Escape over them as over exact values).
    std::span<const double> estimate(double x) {
        estimator_.column(x, estimates_, bounds_);
        return estimates_;
    }

    /// The colours of the column's first `cells` cells, from its estimates.
    void colour(double x, std::span<const double> ys, std::size_t cells, const PaletteIndexScale& entries,
                const ColorPalette& palette, ColorRef* colours) {
        doubt_.clear();
        for (std::size_t r = 0; r < cells; ++r) {
            const int entry = entries.certainIndexOf(estimates_[r], bounds_[r]);
            if (entry < 0)
                doubt_.push_back(r);
            else
                colours[r] = PaletteBrushColor(palette[entry]);
        }
        if (doubt_.empty()) return;
        if (ExactPointsMatchColumns()) {
            xs_.assign(doubt_.size(), x);
            ys_.resize(doubt_.size());
            exact_.resize(doubt_.size());
            for (std::size_t i = 0; i < doubt_.size(); ++i)
                ys_[i] = ys[doubt_[i]];
            EvaluatePointsBatched(model_, field_, xs_, ys_, exact_, points_);
            for (std::size_t i = 0; i < doubt_.size(); ++i)
                colours[doubt_[i]] = PaletteBrushColor(palette[entries.indexOf(exact_[i])]);
            return;
        }
        exact_.resize(ys.size());
        EvaluateColumnBatched(model_, field_, x, ys, exact_, column_);
        for (const std::size_t r : doubt_)
            colours[r] = PaletteBrushColor(palette[entries.indexOf(exact_[r])]);
    }

  private:
    const FlowModel& model_;
    ScalarField field_;
    FieldEstimates estimator_;
    std::vector<double> estimates_;
    std::vector<double> bounds_;
    std::vector<std::size_t> doubt_; ///< the rows left in doubt
    std::vector<double> xs_;
    std::vector<double> ys_;
    std::vector<double> exact_;
    PointScratch points_;
    ColumnScratch column_;
};

PictureResult DrawMap(PictureContext& ctx, const ColorPalette& palette, ScaleRangeSink& scale,
                      FieldGridBuffers* buffers, const MapRules& rules, MapEvaluation evaluation) {
    FieldGridBuffers local;
    FieldGridBuffers& b = buffers != nullptr ? *buffers : local;
    const FlowModel& m = ctx.model;
    const ViewBounds& v = m.bounds;
    const ColourMapGrid grid = ColourMapGridFor(m, ctx.surface.horzRes(), ctx.surface.vertRes());

    // Range pass on the coarse grid.
    double max = rules.startMax;
    double min = rules.startMin;
    const double nearLimit = 0.2 * m.cutoffRadius();
    SampleAxis(v.xmin, grid.rangeDx, v.xmax, b.xs);
    SampleAxis(v.ymin, grid.rangeDy, v.ymax, b.ys);
    const bool ranged = WalkGrid(m, rules.field, b, [&](std::size_t c, std::size_t r, double value) {
        if (rules.pollInRangePass && ctx.escape.escapePressed()) return false;
        if (rules.skipNearSingularities && NearSingularity(m, b.xs[c], b.ys[r], nearLimit)) return true;
        // A value that overflowed says nothing about the range; letting it in would spoil every colour.
        if (!std::isfinite(value)) return true;
        if (!(max > value)) max = value;
        if (!(min < value)) min = value;
        return true;
    });
    if (!ranged) return PictureResult::StoppedByEscape;

    // Paint pass: one cell per sample.
    const double range = max - min;
    const int w = grid.blockWidth;
    const int h = grid.blockHeight;
    SampleAxis(v.xmin, grid.dx, v.xmax, b.xs);
    SampleAxis(v.ymin, grid.dy, v.ymax, b.ys);
    // Every column has the same rows, so each row's pixel is mapped once.
    b.rowPixels.resize(b.ys.size());
    for (std::size_t r = 0; r < b.ys.size(); ++r)
        b.rowPixels[r] = WorldToWindowY(ctx.view, b.ys[r]);
    CellBrush brush(ctx.surface);
    const PaletteIndexScale entries(rules.relativeToMin ? min : 0.0, range != 0.0 ? range : 1.0);
    // Escape is polled once per value in drawing order, a column's values first; the cells whose polls
    // found no press are painted a block of columns at a time, in one pixel run, so that a plot window
    // showing the image takes its lock once per block rather than once per cell, and an image surface
    // writes the block's cells row by row into its scan lines. A stop leaves exactly the cells before it,
    // as polling and painting each value in turn would.
    const bool estimating = evaluation == MapEvaluation::EstimateFirst ||
                            (evaluation == MapEvaluation::Default && EstimateMapsFirst());
    std::optional<FieldColumnPipeline> pipeline;
    std::optional<EstimatedColours> estimates;
    if (estimating)
        estimates.emplace(m, rules.field, v, b.ys);
    else
        pipeline.emplace(m, rules.field, b.xs, b.ys, b);
    const std::size_t rows = b.ys.size();
    b.columnPixels.clear();
    b.cellColours.clear();
    std::size_t lastRows = rows;
    auto paint = [&] {
        if (b.columnPixels.empty()) return;
        const ColourCells cells{b.columnPixels, b.rowPixels, b.cellColours, lastRows, w, h};
        const ScopedPixelRun run(ctx.surface);
        if (!ctx.surface.fillCells(cells)) {
            for (std::size_t c = 0; c < b.columnPixels.size(); ++c) {
                const int cx = b.columnPixels[c];
                const std::size_t cellsOfColumn = c + 1 == b.columnPixels.size() ? lastRows : rows;
                for (std::size_t r = 0; r < cellsOfColumn; ++r) {
                    const int cy = b.rowPixels[r];
                    brush.use(b.cellColours[c * rows + r]);
                    ctx.surface.rectangle({cx - w, cy - h, cx + w, cy + h});
                }
            }
        }
        b.columnPixels.clear();
        b.cellColours.clear();
    };
    for (std::size_t c = 0; c < b.xs.size(); ++c) {
        const std::span<const double> values =
            estimating ? estimates->estimate(b.xs[c]) : pipeline->column(c);
        std::size_t cells = 0;
        while (cells < rows && !ctx.escape.escapePressed())
            ++cells;
        b.columnPixels.push_back(WorldToWindowX(ctx.view, b.xs[c]));
        const std::size_t first = b.cellColours.size();
        b.cellColours.resize(first + rows);
        ColorRef* colours = b.cellColours.data() + first;
        // A flat field (max equal to min) has no quotient: it paints the first entry, as do the cells
        // after a stop.
        const std::size_t indexed = range != 0.0 ? cells : 0;
        if (estimating) {
            estimates->colour(b.xs[c], b.ys, indexed, entries, palette, colours);
        } else {
            for (std::size_t r = 0; r < indexed; ++r)
                colours[r] = PaletteBrushColor(palette[entries.indexOf(values[r])]);
        }
        std::fill(colours + indexed, colours + rows, PaletteBrushColor(palette[0]));
        if (cells < rows) {
            lastRows = cells;
            paint();
            return PictureResult::StoppedByEscape;
        }
        if (b.columnPixels.size() == CellBlockColumns) paint();
    }
    paint();
    scale.SetScaleRange(min, max);
    return PictureResult::Completed;
}

} // namespace

PictureResult DrawColourMap(PictureContext& ctx, const ColorPalette& palette, ScaleRangeSink& scale,
                            ScalarField field, MapEvaluation evaluation, FieldGridBuffers* buffers) {
    const MapRules& rules = field == ScalarField::Potential        ? PhiRules
                            : field == ScalarField::StreamFunction ? PsiRules
                                                                   : PressureRules;
    return DrawMap(ctx, palette, scale, buffers, rules, evaluation);
}

PictureResult DrawPhiMap(PictureContext& ctx, const ColorPalette& palette, ScaleRangeSink& scale,
                         FieldGridBuffers* buffers) {
    return DrawMap(ctx, palette, scale, buffers, PhiRules, MapEvaluation::Default);
}

PictureResult DrawPsiMap(PictureContext& ctx, const ColorPalette& palette, ScaleRangeSink& scale,
                         FieldGridBuffers* buffers) {
    return DrawMap(ctx, palette, scale, buffers, PsiRules, MapEvaluation::Default);
}

PictureResult DrawPressureMap(PictureContext& ctx, const ColorPalette& palette, ScaleRangeSink& scale,
                              FieldGridBuffers* buffers) {
    return DrawMap(ctx, palette, scale, buffers, PressureRules, MapEvaluation::Default);
}

} // namespace velkora
