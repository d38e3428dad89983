#include <string>
#include <vector>

#include "app/application.h"
#include "app/cli/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && velkora::cli::IsSubcommand(args[0])) return velkora::cli::RunSubcommand(args);
    return velkora::RunApplication(argc, argv);
}
