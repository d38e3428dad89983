#include <string>
#include <vector>

#include "app/cli/cli.h"

#if __has_include("app/application.h")
#include "app/application.h"
#define VELKORA_HAS_WINDOW 1
#endif

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && velkora::cli::IsSubcommand(args[0])) return velkora::cli::RunSubcommand(args);
#ifdef VELKORA_HAS_WINDOW
    return velkora::RunApplication(argc, argv);
#else
    std::fprintf(stderr, "velkora: the simulator's window is not built yet; try 'velkora help'.\n");
    return 1;
#endif
}
