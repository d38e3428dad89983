// SPDX-License-Identifier: MIT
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

/// The largest point count the command walks (a rectangle then takes four million samples): beyond it the
/// walk takes minutes or hours while the printed result no longer changes.
constexpr long MaxCirculationPoints = 1000000;

constexpr const char* CirculationUsage =
    "usage: velkora circulation FILE.xyb --rect X0 Y0 X1 Y1 [--ellipse] [--points N]";

} // namespace

// Checks the arguments from the cheapest test on and loads the file only once they all hold, so a
// mistake in them is reported even when the file could not be read. JSON is printed only after the
// circulation has been computed.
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
    static constexpr const char* Names[] = {"--rect X0", "--rect Y0", "--rect X1", "--rect Y1"};
    // ParseArgs has already made sure that --rect carries exactly four values, so the index stays
    // in range.
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& text = (*rect)[i];
        if (!ParseNumber(text, c[i])) return UsageError("circulation", NumberError(Names[i], text));
        // ParseNumber lets "inf" and "nan" through, because strtod reads them as numbers.
        if (!std::isfinite(c[i])) return UsageError("circulation", std::string(Names[i]) + " must be finite");
    }
    // Keeps the default when --points is absent; a given value replaces it before the range test.
    long points = DefaultCirculationPointCount;
    if (const std::vector<std::string>* p = args->first("--points")) {
        if (!ParseInteger(p->front(), points))
            return UsageError("circulation", "--points expects a whole number, not '" + p->front() + "'");
    }
    // The mouse tool shows nothing for such a contour; here it is a mistake in the arguments.
    if (points <= 0 || points > MaxCirculationPoints)
        return UsageError("circulation",
                          "--points must be from 1 to " + std::to_string(MaxCirculationPoints));
    const ContourBox box = ContourBoxFromCorners(c[0], c[1], c[2], c[3]);
    // Corners such as 1 2 1 5 have equal x values and enclose no area, so they are refused before
    // any walk.
    if (box.x1 == box.x0 || box.yt == box.yb)
        return UsageError("circulation", "the contour box has zero width or zero height");

    LoadedFlow flow;
    if (const int code = LoadFlow("circulation", args->positional[0], flow)) return code;

    const std::int16_t shape = args->has("--ellipse") ? EllipticalContour : RectangularContour;
    // The cast to 32 bits cannot lose anything, since points is at most 1000000 here.
    const auto gamma = ContourCirculation(flow.model, box, shape, static_cast<std::int32_t>(points));
    // An empty result counts as a usage error, because it comes from the box and point count that
    // were asked for.
    if (!gamma) {
        std::fprintf(stderr, "velkora circulation: the steps are too small for the box's coordinates\n");
        return ExitUsage;
    }
    JsonWriter j;
    j.beginObject().key("circulation").value(*gamma).endObject();
    return PrintJson(j.str());
}

} // namespace velkora::cli
