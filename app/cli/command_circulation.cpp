#include <cmath>
#include <cstdint>
#include <limits>

#include <cstdio>

#include "analysis/circulation.h"
#include "app/cli/cli.h"
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/json_writer.h"
#include "app/cli/loaded_flow.h"

namespace velkora::cli {

namespace {

constexpr const char* CirculationUsage =
    "usage: velkora circulation FILE.xyb --rect X0 Y0 X1 Y1 [--ellipse] [--points N]";

} // namespace

int RunCirculation(std::span<const std::string> tokens) {
    static constexpr OptionSpec specs[] = {
        {"--rect", "", 4, false},
        {"--ellipse", "", 0, false},
        {"--points", "", 1, false},
    };
    std::string error;
    const auto args = ParseArgs(tokens, specs, error);
    if (!args) return UsageError("circulation", error);
    const std::vector<std::string>* rect = args->first("--rect");
    if (args->positional.size() != 1 || !rect) return UsageError("circulation", CirculationUsage);
    double c[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (!ParseNumber((*rect)[static_cast<std::size_t>(i)], c[i]) || !std::isfinite(c[i]))
            return UsageError("circulation", "--rect takes four finite numbers");
    }
    long points = DefaultCirculationPointCount;
    if (const std::vector<std::string>* p = args->first("--points")) {
        if (!ParseInteger(p->front(), points) || points > std::numeric_limits<std::int32_t>::max() ||
            points < std::numeric_limits<std::int32_t>::min())
            return UsageError("circulation", "--points takes a 32-bit integer");
    }
    // The mouse tool shows nothing for such a contour; here it is a mistake in the arguments.
    if (points <= 0) return UsageError("circulation", "--points must be at least 1");
    const ContourBox box = ContourBoxFromCorners(c[0], c[1], c[2], c[3]);
    if (box.x1 == box.x0 || box.yt == box.yb)
        return UsageError("circulation", "the contour box has zero width or zero height");

    LoadedFlow flow;
    if (const int code = LoadFlow(args->positional[0], flow)) return code;

    const std::int16_t shape = args->has("--ellipse") ? EllipticalContour : RectangularContour;
    const auto gamma = ContourCirculation(flow.model, box, shape, static_cast<std::int32_t>(points));
    if (!gamma) {
        std::fprintf(stderr, "velkora circulation: the steps are too small for the box's coordinates\n");
        return ExitUsage;
    }
    JsonWriter j;
    j.beginObject().key("circulation").value(*gamma).endObject();
    PrintJson(j.str());
    return ExitOk;
}

} // namespace velkora::cli
