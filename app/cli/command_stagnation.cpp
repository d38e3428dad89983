// SPDX-License-Identifier: MIT
#include <cstdio>

#include "analysis/stagnation_points.h"
#include "app/cli/cli.h"
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"

namespace velkora::cli {

// Takes one positional argument and no options: the empty list given to ParseArgs declares none.
int RunStagnation(std::span<const std::string> tokens) {
    std::string error;
    const auto args = ParseArgs(tokens, {}, error);
    if (!args) return UsageError("stagnation", error);
    if (args->positional.size() != 1) return UsageError("stagnation", "usage: velkora stagnation FILE.xyb");

    LoadedFlow flow;
    if (const int code = LoadFlow("stagnation", args->positional[0], flow)) return code;

    // The note goes to stderr and changes neither the flow of the command nor its exit code: the
    // JSON document still follows on stdout.
    if (IsFluidAtRest(flow.model))
        std::fprintf(stderr,
                     "velkora stagnation: %s: the fluid is at rest (no uniform flow and every intensity "
                     "0): every point stagnates, so none is listed\n",
                     args->positional[0].c_str());
    JsonWriter j;
    j.beginObject().key("points").beginArray();
    // The search is confined to the model's own bounds. When it finds nothing the loop adds
    // nothing, and the document is {"points":[]}, still valid JSON.
    for (const StagnationPoint& p : FindStagnationPoints(flow.model, flow.model.bounds))
        j.beginObject().key("x").value(p.x).key("y").value(p.y).key("pi").value(p.pi).endObject();
    j.endArray().endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
