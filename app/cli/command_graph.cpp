// SPDX-License-Identifier: MIT
#include <cmath>
#include <optional>
#include <string_view>

#include "analysis/graph_mode.h"
#include "app/cli/cli.h"
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"

namespace velkora::cli {

namespace {

// Samples one quantity along a straight line through a flow and prints the samples as JSON with
// their minimum and maximum. RunGraph checks the arguments, loads the file, and passes the end
// points to SampleGraph in the order they were typed. Each refusal returns before PrintJson is
// reached, so an argument mistake produces no partial JSON.
constexpr const char* GraphUsage =
    "usage: velkora graph FILE.xyb --line X1 Y1 X2 Y2 --quantity across|phi|psi|pi";

// The match is exact and case-sensitive, so "Phi" gives nullopt. A new name must also be added to
// the usage text and to the message in RunGraph, which list the names by hand.
std::optional<GraphQuantity> QuantityNamed(std::string_view name) {
    if (name == "across") return GraphQuantity::Across;
    if (name == "phi") return GraphQuantity::Potential;
    if (name == "psi") return GraphQuantity::StreamFunction;
    if (name == "pi") return GraphQuantity::Pressure;
    return std::nullopt;
}

} // namespace

int RunGraph(std::span<const std::string> tokens) {
    static constexpr OptionSpec specs[] = {
        {"--line", "", 4, false},
        {"--quantity", "", 1, false},
    };
    std::string error;
    const auto args = ParseArgs(tokens, specs, error);
    if (!args) return UsageError("graph", error);
    const std::vector<std::string>* line = args->first("--line");
    const std::vector<std::string>* quantityName = args->first("--quantity");
    if (args->positional.size() != 1 || !line || !quantityName) return UsageError("graph", GraphUsage);
    double p[4] = {};
    static constexpr const char* Names[] = {"--line X1", "--line Y1", "--line X2", "--line Y2"};
    // ParseArgs guarantees four values for --line, so the index stays in range.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& text = (*line)[i];
        if (!ParseNumber(text, p[i])) return UsageError("graph", NumberError(Names[i], text));
        // Finite ends alone are not enough, hence the later test on the differences: -1e308 and
        // 1e308 are both finite, but they lie 2e308 apart, which overflows a double to infinity.
        if (!std::isfinite(p[i])) return UsageError("graph", std::string(Names[i]) + " must be finite");
    }
    const std::optional<GraphQuantity> quantity = QuantityNamed(quantityName->front());
    if (!quantity) return UsageError("graph", "--quantity is one of across, phi, psi, pi");
    // The samples step along the longer side of the line: beyond the reals' range the step is no number
    // and the table would be one meaningless point.
    if (!std::isfinite(p[2] - p[0]) || !std::isfinite(p[3] - p[1]))
        return UsageError("graph", "the line is too long: its steps along it are not finite");
    // Graph mode never sees a line of length 0 (the drag ignores it).
    if (p[0] == p[2] && p[1] == p[3]) return UsageError("graph", "the line has length 0");

    LoadedFlow flow;
    if (const int code = LoadFlow("graph", args->positional[0], flow)) return code;

    const std::optional<GraphTable> table = SampleGraph(flow.model, *quantity, p[0], p[1], p[2], p[3]);
    JsonWriter j;
    j.beginObject();
    if (table) {
        j.key("min").value(table->min).key("max").value(table->max);
    } else {
        j.key("min").null().key("max").null(); // an empty table: graph mode draws nothing
    }
    // The array is written with or without a table, so a reader finds min, max and points in
    // either case: two nulls and an empty array when there is no table.
    j.key("points").beginArray();
    if (table) {
        for (const GraphSample& s : table->samples)
            j.beginObject().key("x").value(s.x).key("y").value(s.y).key("value").value(s.value).endObject();
    }
    j.endArray().endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
