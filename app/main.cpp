// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "app/application.h"
#include "app/cli/cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The window opens without an argument or for a workfile; every other first word is a tool, help,
    // the version or a mistake, all answered without a window.
    if (!args.empty() && velkora::cli::ClassifyFirstWord(args[0]) != velkora::cli::FirstWord::Window)
        return velkora::cli::RunWithoutWindow(args);
    return velkora::RunApplication(argc, argv);
}
