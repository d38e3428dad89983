// SPDX-License-Identifier: MIT
#include <array>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"
#include "platform/recording_surface.h"
#include "visual/trajectory_tracer.h"

namespace velkora::cli {

namespace {

// One value, not repeatable, and no short form.
constexpr std::array Options{OptionSpec{"--mode", "", 1, false}};

} // namespace

int RunTrace(std::span<const std::string> tokens) {
    std::string error;
    const auto args = ParseArgs(tokens, Options, error);
    if (!args) return UsageError("trace", error);
    double x = 0.0;
    double y = 0.0;
    // The count is checked before anything else because the three positionals are indexed directly
    // below.
    if (args->positional.size() != 3)
        return UsageError("trace", "usage: velkora trace FILE.xyb X Y [--mode 1|2|3]");
    if (!ParseNumber(args->positional[1], x))
        return UsageError("trace", NumberError("X", args->positional[1]));
    if (!ParseNumber(args->positional[2], y))
        return UsageError("trace", NumberError("Y", args->positional[2]));
    long mode = 3;
    // Without the option the test stops at the null pointer and mode stays 3. Otherwise "x" fails
    // the parse and "4" the range check, so the cast to TraceMode further down gets only 1, 2 or
    // 3.
    if (const auto* m = args->first("--mode"); m && (!ParseInteger(m->front(), mode) || mode < 1 || mode > 3))
        return UsageError("trace", "--mode expects 1, 2 or 3");

    LoadedFlow flow;
    // No size is passed, so the view is fitted to LoadFlow's default of 900 x 600. The recording
    // surface is built with the same size, and the two must stay equal.
    if (const int code = LoadFlow("trace", args->positional[0], flow)) return code;

    // The same tracer that draws the picture, drawing on a surface nobody looks at.
    RecordingSurface surface(900, 600);
    NeverEscape escape;
    PictureContext ctx{flow.model, flow.view, surface, escape};
    std::vector<WorldPoint> points;
    // The output comes from points, filled by the tracer through the pointer; what the surface
    // recorded is not read.
    const TrajectoryEnd end = TraceTrajectory(ctx, x, y, static_cast<TraceMode>(mode), &points);

    JsonWriter j;
    j.beginObject().key("points").beginArray();
    for (const WorldPoint& p : points)
        j.beginArray().value(p.x).value(p.y).endArray();
    j.endArray();
    j.key("end").value(TrajectoryEndName(end));
    j.endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
