// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "visual/picture_fixture.h"
#include "visual/trajectory_flows.h"
#include "visual/trajectory_picture.h"
#include "visual/trajectory_tracer.h"

using namespace velkora;
using velkora::test::PictureFixture;
using velkora::test::ScriptedEscapePoll;
using velkora::test::TrajectoryFlow;
using velkora::test::TrajectoryFlows;

namespace {

/// The picture as the generators draw it one after the other on this thread: the reference that tracing
/// ahead must reproduce call for call.
void DrawOneByOne(PictureContext& ctx, TraceLog& log) {
    const DrawOptions& o = ctx.model.drawOptions;
    {
        ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.flowLines, 1));
        if (o.leftToRight) SweepVerticalEdge(ctx, false, false, &log);
        if (o.topToBottom) SweepHorizontalEdge(ctx, false, false, &log);
        if (o.rightToLeft) SweepVerticalEdge(ctx, true, true, &log);
        if (o.bottomToTop) SweepHorizontalEdge(ctx, true, true, &log);
    }
    ScopedPen pen(ctx.surface, Pen::Solid(ctx.model.drawColors.aroundSingularity, 1));
    TraceAroundSingularities(ctx, &log);
}

/// What one run drew and logged, and how often it polled Escape.
struct PictureRun {
    std::vector<SurfaceOp> ops;
    TraceLog log;
    long polls = 0;
    std::size_t rings = 0; ///< how many of the trajectories start on rings
};

PictureRun Draw(const TrajectoryFlow& flow, bool ahead, const ScriptedEscapePoll& escape) {
    PictureFixture f;
    flow.setUp(f);
    f.model.drawColors.flowLines = 0x102030;
    f.model.drawColors.aroundSingularity = 0x405060;
    f.escape = escape;
    f.surface.selectPen(Pen::Null());
    PictureRun run;
    std::vector<TrajectoryStart> rings;
    AppendRingStarts(f.model, rings);
    run.rings = rings.size();
    if (ahead) {
        EXPECT_EQ(DrawTrajectoryPicture(f.ctx, &run.log), PictureResult::Completed) << flow.name;
    } else {
        DrawOneByOne(f.ctx, run.log);
    }
    run.ops = f.surface.ops();
    run.polls = f.escape.polls();
    return run;
}

/// Call for call: the same calls with the same points and the same pen in force, the same log.
void ExpectSame(const PictureRun& ahead, const PictureRun& oneByOne, const std::string& what) {
    ASSERT_EQ(ahead.ops.size(), oneByOne.ops.size()) << what;
    for (std::size_t i = 0; i < ahead.ops.size(); ++i) {
        const SurfaceOp& a = ahead.ops[i];
        const SurfaceOp& b = oneByOne.ops[i];
        ASSERT_EQ(a.kind, b.kind) << what << ", call " << i;
        ASSERT_EQ(a.points, b.points) << what << ", call " << i;
        ASSERT_EQ(a.pen, b.pen) << what << ", call " << i;
    }
    ASSERT_EQ(ahead.log.trajectories.size(), oneByOne.log.trajectories.size()) << what;
    for (std::size_t i = 0; i < ahead.log.trajectories.size(); ++i) {
        const TrajectoryRecord& a = ahead.log.trajectories[i];
        const TrajectoryRecord& b = oneByOne.log.trajectories[i];
        ASSERT_EQ(a.start, b.start) << what << ", trajectory " << i;
        ASSERT_EQ(a.end, b.end) << what << ", trajectory " << i;
        ASSERT_EQ(a.steps, b.steps) << what << ", trajectory " << i;
    }
    EXPECT_EQ(ahead.polls, oneByOne.polls) << what;
}

/// How many times a trajectory that ended so polled Escape: before every step, and once more when it ended
/// inside the view for a reason of its own.
long PollsOf(const TrajectoryRecord& t) {
    switch (t.end) {
    case TrajectoryEnd::Left:
    case TrajectoryEnd::Limit:
        return t.steps;
    case TrajectoryEnd::NoStep:
        return 0;
    default:
        return t.steps + 1;
    }
}

} // namespace

TEST(TrajectoryPicture, TracingAheadDrawsWhatTracingOneByOneDraws) {
    for (const TrajectoryFlow& flow : TrajectoryFlows()) {
        const PictureRun ahead = Draw(flow, true, ScriptedEscapePoll());
        const PictureRun oneByOne = Draw(flow, false, ScriptedEscapePoll());
        ExpectSame(ahead, oneByOne, flow.name);
        EXPECT_FALSE(ahead.log.trajectories.empty()) << flow.name;
    }
}

TEST(TrajectoryPicture, AllFourSweepsAndTheRingsRunInOrder) {
    const PictureRun run = Draw(TrajectoryFlows()[1], true, ScriptedEscapePoll()); // mixed flow of 20
    // Left edge upwards, top edge rightwards, right edge downwards, bottom edge leftwards, then the rings.
    const auto& t = run.log.trajectories;
    ASSERT_EQ(t.size(), 20u + 15u + 20u + 15u + 15u * 10u);
    EXPECT_EQ(t[0].start, (WorldPoint{-14.85, -9.9}));
    EXPECT_EQ(t[20].start, (WorldPoint{-14.85, 9.9}));
    EXPECT_EQ(t[35].start, (WorldPoint{14.85, 9.9}));
    EXPECT_EQ(t[55].start, (WorldPoint{14.85, -9.9}));
    EXPECT_GT(t[19].start.y, t[18].start.y);
    EXPECT_GT(t[21].start.x, t[20].start.x);
    EXPECT_LT(t[36].start.y, t[35].start.y);
    EXPECT_LT(t[56].start.x, t[55].start.x);
    // The ring pen is selected once, after the last sweep trajectory and before the first ring's calls.
    std::size_t ringPenAt = 0;
    for (std::size_t i = 0; i < run.ops.size(); ++i)
        if (run.ops[i].kind == SurfaceOp::Kind::SelectPen && run.ops[i].pen == Pen::Solid(0x405060))
            ringPenAt = ringPenAt == 0 ? i : ringPenAt;
    ASSERT_GT(ringPenAt, 0u);
    for (std::size_t i = 0; i < run.ops.size(); ++i) {
        if (run.ops[i].kind == SurfaceOp::Kind::LineTo) {
            ASSERT_EQ(run.ops[i].pen, Pen::Solid(i < ringPenAt ? 0x102030 : 0x405060)) << i;
        }
    }
    EXPECT_EQ(run.ops.back().kind, SurfaceOp::Kind::SelectPen);
    EXPECT_EQ(run.ops.back().pen, Pen::Null());
}

// A press ends the trajectory being drawn at the poll that sees it, and the picture goes on; tracing ahead
// must stop it at the same poll, with the same calls drawn before it and the same log.
TEST(TrajectoryPicture, EscapeEndsTheSameTrajectoryAtTheSamePollAsTracingOneByOne) {
    std::set<TrajectoryEnd> endsPressedAt;
    for (const TrajectoryFlow& flow :
         {TrajectoryFlows()[1], TrajectoryFlows()[4], TrajectoryFlows()[7], TrajectoryFlows()[8]}) {
        const PictureRun plain = Draw(flow, false, ScriptedEscapePoll());
        // Where each trajectory's polls begin, counted from 1.
        std::vector<long> first;
        long polls = 0;
        for (const TrajectoryRecord& t : plain.log.trajectories) {
            first.push_back(polls + 1);
            polls += PollsOf(t);
        }
        ASSERT_EQ(polls, plain.polls) << flow.name;

        std::set<long> presses = {1, 2, 10, polls, polls + 1};
        // The last poll of the first trajectory that was captured, and of the first that stopped for each
        // other reason of its own (the poll before the step that would have ended it).
        std::set<TrajectoryEnd> ends;
        for (std::size_t i = 0; i < plain.log.trajectories.size(); ++i) {
            const TrajectoryRecord& t = plain.log.trajectories[i];
            if (t.end != TrajectoryEnd::Left && PollsOf(t) > 0 && ends.insert(t.end).second)
                presses.insert(first[i] + PollsOf(t) - 1);
        }
        endsPressedAt.insert(ends.begin(), ends.end());
        // A few polls into the first ring, and into the last trajectory.
        const std::size_t sweeps = plain.log.trajectories.size() - plain.rings;
        if (sweeps < first.size()) presses.insert(first[sweeps] + 2);
        presses.insert(first.back() + 1);

        for (const long at : presses) {
            const std::string what = std::string(flow.name) + ", press at poll " + std::to_string(at);
            const PictureRun ahead = Draw(flow, true, ScriptedEscapePoll({at}));
            const PictureRun oneByOne = Draw(flow, false, ScriptedEscapePoll({at}));
            ExpectSame(ahead, oneByOne, what);
            if (at <= polls) {
                std::size_t escaped = 0;
                for (const TrajectoryRecord& t : ahead.log.trajectories)
                    escaped += t.end == TrajectoryEnd::Escape ? 1 : 0;
                EXPECT_EQ(escaped, 1u) << what;
            }
        }
        // Held down from a poll on: every later trajectory ends at its first poll, yet all are started.
        const long heldFrom = first[first.size() / 2];
        const PictureRun ahead = Draw(flow, true, ScriptedEscapePoll({}, heldFrom));
        const PictureRun oneByOne = Draw(flow, false, ScriptedEscapePoll({}, heldFrom));
        ExpectSame(ahead, oneByOne, std::string(flow.name) + ", held");
        EXPECT_EQ(ahead.log.trajectories.size(), plain.log.trajectories.size()) << flow.name;
    }
    EXPECT_EQ(endsPressedAt, (std::set<TrajectoryEnd>{TrajectoryEnd::Captured, TrajectoryEnd::Stagnation,
                                                      TrajectoryEnd::Limit}));
}
