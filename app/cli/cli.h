// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

namespace velkora::cli {

/// Exit codes of the command-line tools.
inline constexpr int ExitOk = 0;
inline constexpr int ExitCannotOpen = 1;
inline constexpr int ExitNotWorkfile = 2;
inline constexpr int ExitUsage = 64;

/// \brief True when the first argument names a sub-command rather than a workfile to open in the GUI.
[[nodiscard]] bool IsSubcommand(const std::string& word);

/// \brief What the program does with its first argument.
enum class FirstWord {
    Window,     ///< an existing file or a name ending in ".xyb": the simulator opens it
    Subcommand, ///< a command-line tool
    Help,       ///< "help", "--help" or "-h": the usage on stdout
    Version,    ///< "--version"
    Mistake,    ///< anything else: the usage on stderr, exit 64
};

/// \brief Classifies the first argument (the window is started only for a workfile to open).
[[nodiscard]] FirstWord ClassifyFirstWord(const std::string& word);

/// \brief Runs a sub-command: args[0] is its name. Prints JSON on stdout, errors on stderr.
[[nodiscard]] int RunSubcommand(std::span<const std::string> args);

/// \brief Acts on a first argument that starts no window (help, version, a mistake, a sub-command) and
/// returns the exit code.
[[nodiscard]] int RunWithoutWindow(std::span<const std::string> args);

} // namespace velkora::cli
