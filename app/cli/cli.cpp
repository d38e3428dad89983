// SPDX-License-Identifier: MIT
#include "app/cli/cli.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/cli/commands.h"

namespace velkora::cli {

namespace {

// One command-line tool. The function gets the arguments after the command's name and returns the
// process exit code.
struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string>);
    std::string_view usage;
};

// Recognition, dispatch and the usage text all read this table, so a new tool needs only a new
// entry here. The usage lists the tools in this order.
constexpr std::array Commands{
    Command{"info", RunInfo, "velkora info FILE.xyb"},
    Command{"probe", RunProbe, "velkora probe FILE.xyb X Y"},
    Command{"circulation", RunCirculation,
            "velkora circulation FILE.xyb --rect X0 Y0 X1 Y1 [--ellipse] [--points N]"},
    Command{"graph", RunGraph, "velkora graph FILE.xyb --line X1 Y1 X2 Y2 --quantity across|phi|psi|pi"},
    Command{
        "render", RunRender,
        "velkora render FILE.xyb -o OUT.png|OUT.svg [--picture trajectory|phi|psi|bands|pressure|vectors] "
        "[--size WxH] [--device WxH] [--palette FILE.pal] [--emit X,Y]... [--square X,Y]... [--repeat N]"},
    Command{"trace", RunTrace, "velkora trace FILE.xyb X Y [--mode 1|2|3]"},
    Command{"print", RunPrint,
            "velkora print FILE.xyb -o OUT.pdf [--picture trajectory|phi|psi|bands|pressure|vectors] "
            "[--size WxH]"},
    Command{"stagnation", RunStagnation, "velkora stagnation FILE.xyb"},
    Command{"grid", RunGrid,
            "velkora grid FILE.xyb --quantity phi|psi|pi|u|v|speed [--nx N --ny M] [--format json|csv]"},
};

bool IsHelpWord(const std::string& word) {
    return word == "help" || word == "--help" || word == "-h";
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: velkora [FILE.xyb]\n       velkora COMMAND ...\n");
    std::fprintf(to, "Velkora command-line tools:\n");
    // A string_view carries no promise of a terminating zero, so the length goes along as the
    // precision, which printf expects as an int.
    for (const Command& c : Commands)
        std::fprintf(to, "  %.*s\n", static_cast<int>(c.usage.size()), c.usage.data());
    std::fprintf(to, "  velkora help | --help\n  velkora --version\n");
    std::fprintf(to, "Started without a command (or with a workfile) velkora opens its window.\n");
}

bool EndsWithWorkfileExtension(const std::string& word) {
    // For a shorter word the unsigned size() - 4 would wrap round and substr would throw. The bare
    // name ".xyb" has exactly four characters and passes.
    if (word.size() < 4) return false;
    std::string tail = word.substr(word.size() - 4);
    // The cast to unsigned char matters because tolower is undefined for negative values, which
    // the bytes of a non-ASCII name can be. Both "A.XYB" and "a.xyb" match.
    for (char& ch : tail)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".xyb";
}

} // namespace

bool IsSubcommand(const std::string& word) {
    for (const Command& c : Commands) {
        if (word == c.name) return true;
    }
    return false;
}

// The order decides clashes: a file called "info" in the current folder is still taken as the
// command, while "./info" reaches the file test.
FirstWord ClassifyFirstWord(const std::string& word) {
    if (IsSubcommand(word)) return FirstWord::Subcommand;
    if (IsHelpWord(word)) return FirstWord::Help;
    if (word == "--version") return FirstWord::Version;
    std::error_code ec;
    // A name with the extension counts even if no such file exists. The error_code overload makes
    // a failed lookup answer false instead of throwing.
    if (EndsWithWorkfileExtension(word) || std::filesystem::exists(word, ec)) return FirstWord::Window;
    return FirstWord::Mistake;
}

// This and RunWithoutWindow call each other, but not endlessly: the other one comes here only for
// a name found in the table, and that name is then dispatched in the loop. Empty arguments and
// unknown names fall through to it.
int RunSubcommand(std::span<const std::string> args) {
    for (const Command& c : Commands) {
        if (!args.empty() && args[0] == c.name) return c.run(args.subspan(1));
    }
    return RunWithoutWindow(args);
}

int RunWithoutWindow(std::span<const std::string> args) {
    // The empty test must come first, since args[0] does not exist without arguments.
    if (args.empty() || IsHelpWord(args[0])) {
        PrintUsage(stdout);
        // Output is buffered, so a full disk or closed pipe may show up only at the flush; a
        // failed write then gives exit code 1 rather than a false success.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? ExitOk : ExitCannotOpen;
    }
    switch (ClassifyFirstWord(args[0])) {
    case FirstWord::Subcommand:
        return RunSubcommand(args);
    case FirstWord::Version:
        std::printf("Velkora %s\n", VELKORA_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? ExitOk : ExitCannotOpen;
    default:
        std::fprintf(stderr, "velkora: '%s' is neither a command nor a workfile\n", args[0].c_str());
        PrintUsage(stderr);
        return ExitUsage;
    }
}

} // namespace velkora::cli
