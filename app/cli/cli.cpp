#include "app/cli/cli.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "app/cli/commands.h"

namespace velkora::cli {

namespace {

struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string>);
    std::string_view usage;
};

constexpr std::array Commands{
    Command{"info", RunInfo, "velkora info FILE.xyb"},
    Command{"probe", RunProbe, "velkora probe FILE.xyb X Y"},
    Command{"circulation", RunCirculation,
            "velkora circulation FILE.xyb --rect X0 Y0 X1 Y1 [--ellipse] [--points N]"},
    Command{"graph", RunGraph, "velkora graph FILE.xyb --line X1 Y1 X2 Y2 --quantity across|phi|psi|pi"},
    Command{
        "render", RunRender,
        "velkora render FILE.xyb -o OUT.png|OUT.svg [--picture trajectory|phi|psi|bands|pressure|vectors] "
        "[--size WxH] [--device WxH] [--palette FILE.pal] [--emit X,Y]... [--square X,Y]..."},
    Command{"trace", RunTrace, "velkora trace FILE.xyb X Y [--mode 1|2|3]"},
    Command{"stagnation", RunStagnation, "velkora stagnation FILE.xyb"},
    Command{"grid", RunGrid,
            "velkora grid FILE.xyb --quantity phi|psi|pi|u|v|speed [--nx N --ny M] [--format json|csv]"},
};

} // namespace

bool IsSubcommand(const std::string& word) {
    if (word == "help" || word == "--help" || word == "-h") return true;
    for (const Command& c : Commands) {
        if (word == c.name) return true;
    }
    return false;
}

int RunSubcommand(std::span<const std::string> args) {
    for (const Command& c : Commands) {
        if (!args.empty() && args[0] == c.name) return c.run(args.subspan(1));
    }
    std::fprintf(stderr, "Velkora command-line tools:\n");
    for (const Command& c : Commands)
        std::fprintf(stderr, "  %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
    std::fprintf(stderr, "Started without a command (or with a workfile) velkora opens its window.\n");
    return args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h" ? ExitOk : ExitUsage;
}

} // namespace velkora::cli
