// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "visual/picture_context.h"
#include "visual/trajectory_scratch.h"

namespace velkora {

/// \brief Which generator started a trajectory; it decides whether the near-zone step may exceed the
/// regular one (only from a point: the sweeps keep the smaller of the two).
enum class TraceMode : std::int16_t {
    HorizontalSweep = 1,
    VerticalSweep = 2,
    FromPoint = 3, ///< a clicked point, a ring around a singularity, a flow square
};

/// \brief Why a trajectory (or a flow square) stopped.
enum class TrajectoryEnd {
    Left,       ///< it left the box 1.02 times the view (or started outside it)
    Captured,   ///< it came too close to a singularity
    Centre,     ///< a kernel returned the centre marker
    Limit,      ///< the step (or outline) limit
    Stagnation, ///< the velocity vanished or has no finite value: there is no step to take
    NoStep,     ///< dt is not positive, so there is no step at all
    Escape,     ///< the user pressed Escape
};

/// \brief The name `velkora trace` prints for an end: left, captured, centre, limit, stagnation, no-step,
/// escape.
[[nodiscard]] const char* TrajectoryEndName(TrajectoryEnd end);

/// \brief A point of the world (y upwards).
struct WorldPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

/// \brief True while (x, y) lies strictly inside the view enlarged 1.02 times: a trajectory or a flow
/// square is carried on only there.
[[nodiscard]] bool InsideEndBox(const ViewBounds& b, double x, double y);

/// \brief One trajectory a generator started: its start point and how it ended.
struct TrajectoryRecord {
    WorldPoint start;
    TrajectoryEnd end = TrajectoryEnd::Left;
    long steps = 0;
};

/// \brief The trajectories a generator started, in order; for tests and tools, never needed to draw.
struct TraceLog {
    std::vector<TrajectoryRecord> trajectories;
};

/// \brief One call a traced trajectory makes on its surface, or the Escape poll before one of its steps.
struct TraceOp {
    enum class Kind : std::uint8_t { Poll, MoveTo, LineTo };
    Kind kind = Kind::Poll;
    int x = 0;
    int y = 0;
    friend bool operator==(const TraceOp&, const TraceOp&) = default;
};

/// \brief A trajectory traced ahead of drawing: the calls it makes on the surface in order, a Poll before
/// every step, and how it ended when no Escape was seen. Cleared and refilled for each trajectory, so its
/// buffer keeps its capacity.
struct TrajectoryRecording {
    std::vector<TraceOp> ops;
    TrajectoryEnd end = TrajectoryEnd::Left;
    long steps = 0;
};

/// \brief Traces one trajectory as TraceTrajectory does, on a device horzRes pixels wide, into a recording
/// instead of onto a surface; every poll is recorded as not pressed. Touches no surface and no Escape key,
/// so it may run on any thread. When abandon is given and becomes true, tracing stops at the next poll and
/// the recording is unfinished (its end Escape), fit only to be thrown away.
void RecordTrajectory(const FlowModel& model, const ViewTransform& view, int horzRes,
                      TrajectoryScratch& scratch, double x, double y, TraceMode mode,
                      TrajectoryRecording& recording, const std::atomic<bool>* abandon = nullptr);

/// \brief Draws a recording, polling Escape at each of its polls: a press ends the trajectory there (end
/// Escape, steps the steps drawn), exactly where tracing it on the surface would have ended it. steps, when
/// given, receives the number of steps drawn.
TrajectoryEnd ReplayTrajectory(Surface& surface, EscapePoll& escape, const TrajectoryRecording& recording,
                               long* steps = nullptr);

/// \brief A trajectory's start point and how it is traced from there.
struct TrajectoryStart {
    WorldPoint point;
    TraceMode mode = TraceMode::FromPoint;
};

/// \brief Appends the start points of SweepVerticalEdge with the same arguments, in its order.
void AppendVerticalEdgeStarts(const FlowModel& model, const ViewTransform& view, bool reverse, bool rightEdge,
                              std::vector<TrajectoryStart>& starts);

/// \brief Appends the start points of SweepHorizontalEdge with the same arguments, in its order.
void AppendHorizontalEdgeStarts(const FlowModel& model, const ViewTransform& view, bool reverse,
                                bool bottomEdge, std::vector<TrajectoryStart>& starts);

/// \brief Appends the start points of TraceAroundSingularities, in its order (none when switched off).
void AppendRingStarts(const FlowModel& model, std::vector<TrajectoryStart>& starts);

/// \brief The largest squared distance whose square root does not exceed distance, so that for every d2,
/// sqrt(d2) <= distance exactly when d2 <= SquaredDistanceBound(distance) (NaN for NaN, -inf below 0).
[[nodiscard]] double SquaredDistanceBound(double distance);

/// \brief N = trunc(1/dt) + 1 with the quotient in extended precision (dt = 0.2 gives 5, not 6); dt must
/// be positive. Very small dt saturates instead of overflowing.
[[nodiscard]] long ArrowInterval(double dt);

/// \brief TraceTrajectory without an export path, with a scratch built from the model's table that the
/// caller keeps from one trajectory to the next.
TrajectoryEnd TraceTrajectory(PictureContext& ctx, TrajectoryScratch& scratch, double x, double y,
                              TraceMode mode, long* steps);

/// \brief Traces one trajectory from the world point (x, y) with the pen selected into the surface: Euler
/// steps with the tracer's step control, a line per step (the polyline begins one step downstream), an
/// arrowhead every ArrowInterval steps, Escape polled before every step. With path given, every world
/// point the pen moves or draws to is appended in drawing order, so an exported streamline is exactly the
/// drawn one. steps, when given, receives the number of steps taken.
TrajectoryEnd TraceTrajectory(PictureContext& ctx, double x, double y, TraceMode mode,
                              std::vector<WorldPoint>* path = nullptr, long* steps = nullptr);

/// \brief Trajectories from the vertical line x = 0.99 Xmin (or 0.99 Xmax with rightEdge), from 0.99 Ymin
/// upwards by dy (or from 0.99 Ymax downwards with reverse), both limits inclusive. The start points are
/// never closer than one pixel of the view: a smaller dy starts one trajectory per pixel of the edge.
void SweepVerticalEdge(PictureContext& ctx, bool reverse, bool rightEdge, TraceLog* log = nullptr);

/// \brief Trajectories from the horizontal line y = 0.99 Ymax (or 0.99 Ymin with bottomEdge), from
/// 0.99 Xmin rightwards by dx (or from 0.99 Xmax leftwards with reverse), both limits inclusive; like the
/// vertical sweep, never more than one start point per pixel of the edge.
void SweepHorizontalEdge(PictureContext& ctx, bool reverse, bool bottomEdge, TraceLog* log = nullptr);

/// \brief One trajectory from a point, as the Particle Emission tool starts it.
TrajectoryEnd TraceFromPoint(PictureContext& ctx, double x, double y, TraceLog* log = nullptr);

/// \brief Rings of start points at W/50 around every eligible singularity (sources, dipoles, and vortices
/// unless a lone vortex sits in still fluid): 25 angles for up to 8 singularities, 10 for more.
void TraceAroundSingularities(PictureContext& ctx, TraceLog* log = nullptr);

/// \brief Two barbs at the world point (x1, y1) for the segment from (x0, y0), HORZRES/150 pixels long at
/// the half-angle a, drawn with the current pen; the pen ends at the tip.
void DrawArrowhead(Surface& surface, const ViewTransform& view, double x0, double y0, double x1, double y1,
                   double a);

} // namespace velkora
