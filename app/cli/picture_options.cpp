// SPDX-License-Identifier: MIT
#include "app/cli/picture_options.h"

#include "app/cli/cli_args.h"
#include "app/cli/loaded_flow.h"

namespace velkora::cli {

namespace {

/// The emissions in command-line order: the parser keeps each option's occurrences apart, so their
/// order among each other is recovered from the raw tokens.
bool CollectEmissions(std::span<const std::string> tokens, std::vector<EmissionClick>& out,
                      std::string& error) {
    // For "--emit 1,2 --square=3,4 --emit 5,6" this yields three clicks whose square flags are
    // false, true, false, an order that per-option lists would lose.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        for (const char* name : {"--emit", "--square"}) {
            const std::string n(name);
            std::string value;
            // The value is the next token. The outer loop visits that token again, but a pair such
            // as "1,2" matches neither name.
            if (t == n && i + 1 < tokens.size()) {
                value = tokens[i + 1];
            } else if (t.rfind(n + "=", 0) == 0) {
                // Skips the name and the equals sign: "--emit=1,2" leaves "1,2".
                value = t.substr(n.size() + 1);
            } else {
                continue;
            }
            EmissionClick e;
            e.square = n == "--square";
            if (!ParseRealPair(value, ',', e.x, e.y)) {
                error = n + " expects X,Y, not '" + value + "'";
                return false;
            }
            out.push_back(e);
        }
    }
    return true;
}

// Only options enabled in the set are declared, so ParseArgs refuses the others and the lookups in
// ReadPictureOptions simply find nothing for them.
std::vector<OptionSpec> OptionsOf(const PictureOptionSet& set) {
    std::vector<OptionSpec> specs{
        OptionSpec{"--output", "-o", 1, false},
        OptionSpec{"--picture", "", 1, false},
        OptionSpec{"--size", "", 1, false},
    };
    if (set.device) specs.push_back(OptionSpec{"--device", "", 1, false});
    if (set.palette) specs.push_back(OptionSpec{"--palette", "", 1, false});
    if (set.emissions) {
        // The last field is true for the two emission options because they may be given many
        // times.
        specs.push_back(OptionSpec{"--emit", "", 1, true});
        specs.push_back(OptionSpec{"--square", "", 1, true});
    }
    if (set.repeat) specs.push_back(OptionSpec{"--repeat", "", 1, false});
    return specs;
}

} // namespace

int ReadPictureOptions(const char* command, const char* usage, const PictureOptionSet& set,
                       std::span<const std::string> tokens, PictureOptions& out) {
    std::string error;
    const std::vector<OptionSpec> specs = OptionsOf(set);
    const auto args = ParseArgs(tokens, specs, error);
    if (!args) return UsageError(command, error);
    const auto* output = args->first("--output");
    // The emptiness check also guards the front() call below.
    if (args->positional.size() != 1 || !output || output->empty()) return UsageError(command, usage);
    // Fields are filled as the checks proceed, so after a non-zero return the caller must not use
    // out.
    out.input = args->positional[0];
    out.output = output->front();

    if (const auto* p = args->first("--picture")) out.pictureName = p->front();
    // The default name goes through the same lookup as a given one, which keeps pictureName and
    // kind in step.
    const std::optional<FlowLineKind> kind = FlowLineKindFromName(out.pictureName);
    if (!kind) return UsageError(command, "unknown picture '" + out.pictureName + "'");
    out.kind = *kind;
    if (!ReadSizeOption(*args, "--size", out.width, out.height, error)) return UsageError(command, error);
    // Has to sit between the two size reads: "--size 800x500" alone gives an 800 x 500 device,
    // while a "--device" read afterwards replaces only the device size.
    out.horzRes = out.width;
    out.vertRes = out.height;
    // The colour maps sample the device's size: a device beyond the limit means as many samples.
    if (!ReadSizeOption(*args, "--device", out.horzRes, out.vertRes, error))
        return UsageError(command, error);
    if (const auto* pal = args->first("--palette")) out.palette = pal->front();
    // Works on the raw tokens, so it runs only once ParseArgs has accepted them.
    if (set.emissions && !CollectEmissions(tokens, out.emissions, error)) return UsageError(command, error);
    if (const auto* r = args->first("--repeat")) {
        // Kept apart from the number because "--repeat 1" equals the default, yet RunRender
        // reports the median time only when the option was given.
        out.repeatGiven = true;
        // Both 0 and 10001 are refused. RunRender relies on this: it reserves one timing per pass,
        // and its median needs at least one.
        if (!ParseInteger(r->front(), out.repeat) || out.repeat < 1 || out.repeat > MaxRepeat)
            return UsageError(command, "--repeat must be a whole number from 1 to " +
                                           std::to_string(MaxRepeat) + ", not '" + r->front() + "'");
    }
    return 0;
}

} // namespace velkora::cli
