// SPDX-License-Identifier: MIT
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"
#include "model/kernels.h"

namespace velkora::cli {

namespace {

// Evaluates the flow at one point and prints velocity, potential, stream function and pressure
// twice, once with the display kernels and once with the probe kernels, so the two can be
// compared. RunProbe reads the point and loads the file; WriteFields writes one object for each
// kernel set. It opens that object as the value of the key written just before, so it must
// directly follow a key call.
void WriteFields(JsonWriter& j, const FlowModel& m, double x, double y, KernelSet set) {
    const Velocity w = VelocityAt(m, x, y, set);
    j.beginObject();
    j.key("u").value(w.u).key("v").value(w.v);
    j.key("phi").value(PotentialAt(m, x, y, set));
    j.key("psi").value(StreamFunctionAt(m, x, y, set));
    j.key("pi").value(PressureAt(m, x, y, set));
    j.endObject();
}

} // namespace

int RunProbe(std::span<const std::string> tokens) {
    std::string error;
    const auto args = ParseArgs(tokens, {}, error);
    if (!args) return UsageError("probe", error);
    double x = 0.0;
    double y = 0.0;
    if (args->positional.size() != 3) return UsageError("probe", "usage: velkora probe FILE.xyb X Y");
    // Negative coordinates arrive as positional arguments, since ParseArgs does not take a token
    // that reads as a number for an option.
    if (!ParseNumber(args->positional[1], x))
        return UsageError("probe", NumberError("X", args->positional[1]));
    if (!ParseNumber(args->positional[2], y))
        return UsageError("probe", NumberError("Y", args->positional[2]));

    LoadedFlow flow;
    if (const int code = LoadFlow("probe", args->positional[0], flow)) return code;

    JsonWriter j;
    j.beginObject().key("x").value(x).key("y").value(y);
    j.key("display");
    WriteFields(j, flow.model, x, y, KernelSet::Display);
    j.key("probe");
    WriteFields(j, flow.model, x, y, KernelSet::Probe);
    j.endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
