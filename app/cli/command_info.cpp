// SPDX-License-Identifier: MIT
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"

namespace velkora::cli {

// Prints the contents of a loaded flow as one JSON object: its bounds, uniform flow, plot steps,
// core radius, drawing options, colours and singularities. The command has no options, so the
// empty list passed to ParseArgs makes it refuse anything that looks like one. The keys appear in
// the order of the calls, and each beginObject or beginArray needs its matching end before the
// next sibling key.
int RunInfo(std::span<const std::string> tokens) {
    std::string error;
    const auto args = ParseArgs(tokens, {}, error);
    if (!args) return UsageError("info", error);
    if (args->positional.size() != 1) return UsageError("info", "usage: velkora info FILE.xyb");

    LoadedFlow flow;
    if (const int code = LoadFlow("info", args->positional[0], flow)) return code;
    const FlowModel& m = flow.model;

    JsonWriter j;
    j.beginObject();
    j.key("bounds").beginObject();
    j.key("xmin").value(m.bounds.xmin).key("ymin").value(m.bounds.ymin);
    j.key("xmax").value(m.bounds.xmax).key("ymax").value(m.bounds.ymax);
    j.endObject();
    j.key("uniform").beginObject().key("speed").value(m.uniform.speed).key("angle").value(m.uniform.angle);
    j.endObject();
    j.key("plot").beginObject().key("dt").value(m.plot.dt).key("dx").value(m.plot.dx).key("dy").value(
        m.plot.dy);
    j.endObject();
    j.key("coreRadius").value(m.coreRadius);
    const DrawOptions& o = m.drawOptions;
    j.key("drawOptions").beginObject();
    // The braces hand the writer an int whatever type the field has, and would not compile if the
    // conversion could lose a value.
    j.key("leftToRight").value(int{o.leftToRight}).key("rightToLeft").value(int{o.rightToLeft});
    j.key("topToBottom").value(int{o.topToBottom}).key("bottomToTop").value(int{o.bottomToTop});
    j.key("aroundSingularity").value(int{o.aroundSingularity});
    j.endObject();
    j.key("colors").beginObject();
    j.key("flowLines").value(m.drawColors.flowLines);
    j.key("aroundSingularity").value(m.drawColors.aroundSingularity);
    j.key("particleEmission").value(m.drawColors.particleEmission);
    j.endObject();
    j.key("singularities").beginArray();
    // Singularities keep the order of the model's table, and an empty table gives an empty array.
    for (const Singularity& s : m.table) {
        j.beginObject().key("kind").value(int{s.kind}).key("x").value(s.x).key("y").value(s.y);
        j.key("intensity").value(s.intensity).endObject();
    }
    j.endArray();
    j.endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
