// SPDX-License-Identifier: MIT
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "analysis/field_sample_grid.h"
#include "app/cli/cli.h"
#include "app/cli/cli_args.h"
#include "app/cli/commands.h"
#include "app/cli/loaded_flow.h"
#include "app/cli/row_bands.h"
#include "visual/colour_maps.h"
#include "visual/field_grid.h"

namespace velkora::cli {

namespace {

// Evaluates one quantity over a rectangular grid of points and streams it to stdout as JSON or
// CSV. RunGrid checks the options, loads the flow and builds the two axes; WriteGrid then writes
// the head, the rows and the closing text in that order. The rows are formatted in slices by
// several threads, which share the model and the GridText read-only, so both must be complete
// before WriteRows starts. Text goes out as it is made, so a large grid is not held in memory as
// one string.
constexpr const char* GridUsage =
    "usage: velkora grid FILE.xyb --quantity phi|psi|pi|u|v|speed [--nx N --ny M] "
    "[--format json|csv]";

/// The shortest text that reads back to the same bits (what 17 significant digits guarantee, in fewer
/// characters and less time); a non-finite real as `missing`.
void AppendReal(std::string& out, double d, std::string_view missing) {
    if (!std::isfinite(d)) {
        out.append(missing);
        return;
    }
    // The longest shortest-form double has 24 characters, as in -2.2250738585072014e-308, so 32
    // leave room and to_chars cannot run out of space.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, result.ptr);
}

// Holds references to the axes, so the vectors in RunGrid must outlive it and must not be resized
// while rows are being written.
struct GridText {
    GridQuantity quantity;
    bool csv;
    const std::vector<double>& xs;
    const std::vector<double>& ys;
    std::vector<std::string> xTexts; ///< CSV: each column's x, formatted once
};

/// Evaluates and formats rows [first, end) into out: the values of a JSON row array, or CSV lines.
void FormatRows(const FlowModel& model, const GridText& g, std::size_t first, std::size_t end,
                std::string& out) {
    const std::size_t nx = g.xs.size();
    std::vector<double> values(nx);
    std::string yText;
    // The slice's text replaces whatever the string held before.
    out.clear();
    for (std::size_t r = first; r < end; ++r) {
        // A span of one y makes the sampler fill values with just this row, so one buffer of nx
        // reals serves the whole slice.
        SampleFieldGrid(model, g.quantity, g.xs, std::span<const double>(&g.ys[r], 1), values);
        if (g.csv) {
            yText.clear();
            AppendReal(yText, g.ys[r], "");
            for (std::size_t c = 0; c < nx; ++c) {
                out += g.xTexts[c];
                out += ',';
                out += yText;
                out += ',';
                AppendReal(out, values[c], "");
                out += '\n';
            }
        } else {
            // The comma depends on the row's index in the whole grid, not in the slice: a slice
            // that starts at row 72 begins with ",[", so slices joined in order form one valid
            // array.
            if (r) out += ',';
            out += '[';
            for (std::size_t c = 0; c < nx; ++c) {
                if (c) out += ',';
                AppendReal(out, values[c], "null");
            }
            out += ']';
        }
    }
}

/// Rows go out in bands, each thread formatting a slice of a band; a slice holds about 65536 values.
void WriteRows(const FlowModel& model, const GridText& g) {
    RowBands bands;
    bands.rows = g.ys.size();
    // With 900 columns a slice is 65536 / 900 = 72 rows. Beyond 65536 columns the division gives
    // 0, which is raised to one row; the inner max prevents a division by zero when there are no
    // columns.
    bands.rowsPerSlice = std::max<std::size_t>(1, 65536 / std::max<std::size_t>(1, g.xs.size()));
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    bands.threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    WriteRowBands(
        bands,
        [&](std::size_t first, std::size_t end, std::string& out) { FormatRows(model, g, first, end, out); },
        stdout);
}

void WriteGrid(const FlowModel& model, std::string_view name, GridText& g) {
    std::string head;
    if (g.csv) {
        head = "x,y,value\n";
        for (const double x : g.xs) {
            // The column texts must be filled before WriteRows, because FormatRows indexes them by
            // column without a check.
            g.xTexts.emplace_back();
            AppendReal(g.xTexts.back(), x, "");
        }
    } else {
        head = "{\"quantity\":\"" + std::string(name) + "\",\"nx\":" + std::to_string(g.xs.size()) +
               ",\"ny\":" + std::to_string(g.ys.size());
        // Each key string also closes what stands before it: the "]" ahead of "y" ends the x
        // array, and the text after the loop ends the y array.
        for (const auto& [key, axis] : {std::pair{",\"x\":[", &g.xs}, std::pair{"],\"y\":[", &g.ys}}) {
            head += key;
            for (std::size_t i = 0; i < axis->size(); ++i) {
                if (i) head += ',';
                AppendReal(head, (*axis)[i], "null");
            }
        }
        head += "],\"values\":[";
    }
    std::fwrite(head.data(), 1, head.size(), stdout);
    WriteRows(model, g);
    if (!g.csv) std::fputs("]}\n", stdout);
}

/// Far more points than any plot shows, and still a few hundred megabytes of values at most.
constexpr long MaxGridPoints = 25'000'000;

} // namespace

int RunGrid(std::span<const std::string> tokens) {
    static constexpr OptionSpec specs[] = {
        {"--quantity", "", 1, false},
        {"--nx", "", 1, false},
        {"--ny", "", 1, false},
        {"--format", "", 1, false},
    };
    std::string error;
    const auto args = ParseArgs(tokens, specs, error);
    if (!args) return UsageError("grid", error);
    const std::vector<std::string>* quantityName = args->first("--quantity");
    if (args->positional.size() != 1 || !quantityName) return UsageError("grid", GridUsage);
    const std::optional<GridQuantity> quantity = GridQuantityNamed(quantityName->front());
    if (!quantity) return UsageError("grid", "--quantity is one of phi, psi, pi, u, v, speed");
    const std::string format = args->has("--format") ? args->first("--format")->front() : "json";
    if (format != "json" && format != "csv") return UsageError("grid", "--format is json or csv");
    // Zero stands for a count that was not given; a given count is at least 1, so the two cannot
    // be confused below.
    long counts[2] = {0, 0};
    const char* countNames[2] = {"--nx", "--ny"};
    for (int i = 0; i < 2; ++i) {
        const std::vector<std::string>* given = args->first(countNames[i]);
        if (!given) continue;
        if (!ParseInteger(given->front(), counts[i]) || counts[i] < 1 || counts[i] > MaxGridPoints)
            return UsageError("grid", std::string(countNames[i]) + " takes a positive whole number");
    }

    LoadedFlow flow;
    if (const int code = LoadFlow("grid", args->positional[0], flow)) return code;
    const ViewBounds& v = flow.model.bounds;

    // Without counts, the samples of a colour map's paint pass in a 900 x 600 window.
    std::vector<double> xs;
    std::vector<double> ys;
    // The axes are chosen independently: with --nx alone, x is spaced evenly by count while y
    // keeps the colour map's step.
    const ColourMapGrid grid = ColourMapGridFor(flow.model, 900, 600);
    if (counts[0] > 0)
        xs = EvenAxis(v.xmin, v.xmax, static_cast<int>(counts[0]));
    else
        SampleAxis(v.xmin, grid.dx, v.xmax, xs);
    if (counts[1] > 0)
        ys = EvenAxis(v.ymin, v.ymax, static_cast<int>(counts[1]));
    else
        SampleAxis(v.ymin, grid.dy, v.ymax, ys);
    // The product is taken in double, so two counts of 25000000 give 6.25e14 rather than
    // overflowing a 32-bit size.
    if (static_cast<double>(xs.size()) * static_cast<double>(ys.size()) > MaxGridPoints)
        return UsageError("grid", "the grid has more than 25000000 points");

    GridText text{*quantity, format == "csv", xs, ys, {}};
    WriteGrid(flow.model, quantityName->front(), text);
    // Write errors can stay hidden while text waits in the buffer, so the flush must come before
    // ferror is asked.
    std::fflush(stdout);
    return std::ferror(stdout) ? ExitCannotOpen : ExitOk;
}

} // namespace velkora::cli
